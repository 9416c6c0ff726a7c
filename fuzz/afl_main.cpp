// The entry point of the AFL++ build of a target. With AFL++'s compiler plugins
// (afl-g++-fast) it runs in persistent mode, many inputs per process from shared memory;
// with AFL++'s GCC mode (afl-g++) it runs one input, from the file named on the command
// line or from standard input, per process.
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <fstream>
#include <iostream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

#if defined(QC_AFL_PERSISTENT)
#include <unistd.h>

__AFL_FUZZ_INIT();

int main() {
    __AFL_INIT();
    const unsigned char* buf = __AFL_FUZZ_TESTCASE_BUF;
    while (__AFL_LOOP(10000)) {
        const int len = __AFL_FUZZ_TESTCASE_LEN;
        LLVMFuzzerTestOneInput(buf, static_cast<size_t>(len));
    }
    return 0;
}
#else
int main(int argc, char** argv) {
    std::string input;
    if (argc > 1) {
        std::ifstream f(argv[1], std::ios::binary);
        input.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    } else {
        input.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    }
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    return 0;
}
#endif
