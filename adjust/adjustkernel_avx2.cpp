// adjustkernel.cpp compiled with AVX2 (see CMakeLists.txt), chosen at run time when the CPU has it.
#define TVX_KERNEL_NAMESPACE kernel_avx2
#include "adjustkernel.cpp"
