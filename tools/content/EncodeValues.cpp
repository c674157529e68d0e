// The content build's door to the app's own value scrambler, so that what it writes is what the app reads:
// every line of standard input comes out scrambled, or with --decode plain again, one line each.
#include <cstring>
#include <iostream>
#include <string>

#include "framework/utils/ValueScrambler.h"

int main(int argc, char** argv) {
    const bool decode = argc > 1 && std::strcmp(argv[1], "--decode") == 0;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!decode && line.size() > framework::kMaxScrambledText) {
            std::cerr << "a text of " << line.size() << " bytes is longer than the scrambled form holds\n";
            return 1;
        }
        std::cout << (decode ? framework::decodeValue(line) : framework::encodeValue(line)) << '\n';
    }
    return 0;
}
