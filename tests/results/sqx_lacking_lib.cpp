// A library with twelve of the archiver's thirteen names: SqxRepairFiles is missing.
#include <cstdint>

#define SQX_STAND_IN(name) \
    extern "C" __attribute__((visibility("default"))) int32_t name(void) { return 0; }

SQX_STAND_IN(SqxInitFileList)
SQX_STAND_IN(SqxDoneFileList)
SQX_STAND_IN(SqxAddFileList)
SQX_STAND_IN(SqxInitArcFileList)
SQX_STAND_IN(SqxDoneArcFileList)
SQX_STAND_IN(SqxAddArchiveComment)
SQX_STAND_IN(SqxAddFileComments)
SQX_STAND_IN(SqxAddFiles)
SQX_STAND_IN(SqxExtractFiles)
SQX_STAND_IN(SqxTestFiles)
SQX_STAND_IN(SqxDeleteFiles)
SQX_STAND_IN(SqxListFiles)
