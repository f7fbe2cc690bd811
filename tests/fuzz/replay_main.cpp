// Runs a fuzz target on files, without libFuzzer: each argument is a file or a directory
// of files (the committed corpus, regression inputs among them), and each file is one
// input. Built with the ordinary compiler, so that every test run replays the corpus.

#include "fuzz/fuzz_target.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{

void RunFile(const std::filesystem::path &path)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
}

} // namespace

int main(int argc, char *argv[])
{
    int files = 0;
    for (int k = 1; k < argc; ++k)
    {
        const std::filesystem::path path(argv[k]);
        if (std::filesystem::is_directory(path))
        {
            for (const auto &entry : std::filesystem::directory_iterator(path))
            {
                RunFile(entry.path());
                ++files;
            }
        }
        else
        {
            RunFile(path);
            ++files;
        }
    }
    std::printf("%d inputs replayed\n", files);
    return files > 0 ? 0 : 1;
}
