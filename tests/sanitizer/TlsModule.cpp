// A loaded library with a thread-local block of its own (general-dynamic model: the C library
// allocates the block on each thread's first use).
extern "C" char* velm_tls_block()
{
    static thread_local char block[24];
    return block;
}
