// Words read from bytes where they lie, in the machine's order, and a hint
// to bring bytes into the cache: the scans of whole indexes and listings
// compare names and texts a word at a time.
#ifndef VORLA_CORE_BYTES_H_
#define VORLA_CORE_BYTES_H_

#include <cstdint>
#include <cstring>

namespace vorla {

inline uint64_t load64(const void* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline uint32_t load32(const void* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline uint16_t load16(const void* p) {
  uint16_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Nothing where the compiler has no word for it. Always inline: a call to
// a function that only prefetches is found free of effects and dropped.
#if defined(__GNUC__) || defined(__clang__)
[[gnu::always_inline]] inline void prefetchBytes(const void* p) { __builtin_prefetch(p); }
#else
inline void prefetchBytes(const void*) {}
#endif

}  // namespace vorla

#endif  // VORLA_CORE_BYTES_H_
