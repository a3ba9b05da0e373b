// Built into each copy of a library made for the fma.* tests: a copy that
// lost -mfma fails to build here, instead of passing those tests unfused.
#if (defined(__x86_64__) || defined(__i386__)) && !defined(__FMA__)
#error "a copy for the fused multiply-add tests is built without -mfma"
#endif
