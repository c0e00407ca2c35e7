// Runs a fuzz target without libFuzzer: every file of its seed corpus, then a
// fixed number of pseudo-random inputs (fresh bytes and mutated seeds) from a
// fixed seed, so the same inputs run on every machine and every compiler.
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace {

using Bytes = std::vector<std::uint8_t>;

void run(const Bytes &input)
{
    LLVMFuzzerTestOneInput(input.data(), input.size());
}

Bytes mutate(std::mt19937 &rng, Bytes input)
{
    const int edits = 1 + int(rng() % 8);
    for (int e = 0; e < edits; ++e) {
        const std::size_t at = input.empty() ? 0 : rng() % input.size();
        switch (rng() % 5) {
        case 0: // overwrite a byte
            if (!input.empty())
                input[at] = std::uint8_t(rng());
            break;
        case 1: // flip a bit
            if (!input.empty())
                input[at] ^= std::uint8_t(1u << (rng() % 8));
            break;
        case 2: // insert a byte, often a protocol or text delimiter
        {
            static constexpr std::uint8_t kInteresting[] = {0x00, 0xFF, 0x5A, 0xA5, 0x30, 0xF0,
                                                            '\n', '\r', '[',  ']',  '=',  ';'};
            const std::uint8_t b =
                rng() % 2 ? kInteresting[rng() % sizeof kInteresting] : std::uint8_t(rng());
            input.insert(input.begin() + std::ptrdiff_t(at), b);
            break;
        }
        case 3: // cut the tail
            input.resize(at);
            break;
        default: // repeat a slice
            if (!input.empty()) {
                const std::size_t n = 1 + rng() % std::min<std::size_t>(input.size() - at, 64);
                Bytes slice(input.begin() + std::ptrdiff_t(at),
                            input.begin() + std::ptrdiff_t(at + n));
                input.insert(input.begin() + std::ptrdiff_t(at), slice.begin(), slice.end());
            }
            break;
        }
    }
    return input;
}

} // namespace

// fuzzdriver [corpus-folder [iterations]]
int main(int argc, char **argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    const QString corpusDir =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(VORTANA_FUZZ_CORPUS);
    const long iterations = argc > 2 ? std::strtol(argv[2], nullptr, 10) : VORTANA_FUZZ_ITERATIONS;

    std::vector<Bytes> seeds;
    const QDir dir(corpusDir);
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = f.readAll();
        seeds.emplace_back(bytes.begin(), bytes.end());
        run(seeds.back());
    }
    std::printf("%zu seed inputs from %s\n", seeds.size(), qPrintable(corpusDir));

    std::mt19937 rng(20240601u);
    for (long i = 0; i < iterations; ++i) {
        if (!seeds.empty() && rng() % 4 != 0) {
            run(mutate(rng, seeds[rng() % seeds.size()]));
        } else {
            Bytes input(rng() % 512);
            for (auto &b : input)
                b = std::uint8_t(rng());
            run(input);
        }
    }
    std::printf("%ld generated inputs\n", iterations);
    return 0;
}
