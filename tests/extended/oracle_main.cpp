// extended_oracle PAIRS [THREADS]: the calculator's integer arithmetic against the x87 unit
// on PAIRS operand pairs of every kind of tests/extended/cases.h, spread over THREADS
// threads (all cores by default), each from a seed of its own. Prints the count, the
// differences (the first few in full) and the rate; exits with 1 on any difference.

#include "extended/cases.h"
#include "extended/outcomes.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char *argv[])
{
    if (argc < 2 || argc > 3)
    {
        std::fputs("usage: extended_oracle PAIRS [THREADS]\n", stderr);
        return 2;
    }
    const unsigned long long pairs = std::strtoull(argv[1], nullptr, 10);
    const unsigned threads = argc == 3 ? static_cast<unsigned>(std::atoi(argv[2]))
                                       : std::max(1U, std::thread::hardware_concurrency());
    std::atomic<unsigned long long> differences{0};
    std::mutex report;
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    workers.reserve(threads);
    for (unsigned t = 0; t < threads; ++t)
    {
        workers.emplace_back(
            [&, t]
            {
                std::mt19937_64 random(0x5eed0000U + t);
                const unsigned long long share = pairs / threads + (t < pairs % threads ? 1 : 0);
                for (unsigned long long n = 0; n < share; ++n)
                {
                    const cases::TPairKind kind = cases::kPairKinds[n % std::size(cases::kPairKinds)];
                    const calc::TOperation operation = cases::kOperations[n / 7 % 4];
                    const cases::TPair pair = cases::MakePair(kind, operation, random);
                    const cases::TOutcome calculated = cases::Calculate(operation, pair);
                    const cases::TOutcome x87 = cases::CalculateOnX87(operation, pair);
                    if (calculated != x87 && ++differences <= 10)
                    {
                        const std::lock_guard<std::mutex> lock(report);
                        std::printf("calculated %s\nx87        %s\n",
                                    cases::OperationLine(operation, pair, calculated).c_str(),
                                    cases::OperationLine(operation, pair, x87).c_str());
                    }
                }
            });
    }
    for (auto &worker : workers)
    {
        worker.join();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "extended_oracle: %llu pairs on %u threads in %.1f s (%.0f million a second): %llu differences\n",
        pairs, threads, seconds, static_cast<double>(pairs) / seconds / 1e6, differences.load());
    return differences == 0 ? 0 : 1;
}
