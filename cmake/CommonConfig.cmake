# Flags shared by every target of the project.
add_library(tf_common INTERFACE)
target_compile_options(tf_common INTERFACE
  -Wall -Wextra -pedantic -Wnon-virtual-dtor -Woverloaded-virtual)
target_compile_definitions(tf_common INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII
  QT_DISABLE_DEPRECATED_BEFORE=0x060400
  TF_PROGRAM_DIR_DEFAULT="${CMAKE_BINARY_DIR}/bin/")
