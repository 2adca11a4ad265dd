/*
 * Instantiates ParallelPass for std::string values, which compiles all its members here.
 */
#include "app/search/parallel_checksums.h"

namespace tf {

template class ParallelPass<std::string>;

}  // namespace tf
