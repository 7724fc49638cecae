// What the processor offers beyond the base instruction set the program is
// built for. Asked when a kernel set is chosen.
#pragma once

// 1 when the processor and the operating system support AVX2, else 0
// (always 0 where no AVX2 code is built).
int CpuSupportsAvx2();
