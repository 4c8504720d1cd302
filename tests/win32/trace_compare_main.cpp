// trace_compare EXPECTED ACTUAL: exits 0 when the two trace files match (trace_compare.h),
// else prints the differences and exits 1.
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "trace_compare.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: trace_compare EXPECTED ACTUAL\n";
        return 2;
    }
    std::string texts[2];
    for (int i = 0; i < 2; ++i) {
        std::ifstream file(argv[i + 1], std::ios::binary);
        if (!file) {
            std::cerr << "trace_compare: cannot read " << argv[i + 1] << '\n';
            return 2;
        }
        texts[i].assign(std::istreambuf_iterator<char>(file), {});
    }
    const auto found = trace_compare::differences(texts[0], texts[1]);
    for (const std::string& difference : found) std::cout << difference << '\n';
    return found.empty() ? 0 : 1;
}
