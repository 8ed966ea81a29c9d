#include "base/memory.h"

#include <malloc.h>

namespace ventas {

void keep_freed_memory() {
  constexpr int kKeep = 256 << 20;  // a quarter gigabyte of free heap stays mapped
  mallopt(M_TRIM_THRESHOLD, kKeep);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);  // the largest glibc accepts
  mallopt(M_TOP_PAD, 16 << 20);
}

}  // namespace ventas
