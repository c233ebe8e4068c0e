// A harness's main without libFuzzer: every file of its seed corpus, then a fixed number of
// pseudo-random mutations of them, the same ones for the same seed on every machine, so that a
// normal build exercises the harnesses in seconds and a failure can be run again.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VESPERON_FUZZ_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VESPERON_FUZZ_SANITIZED 1
#endif
#if defined(VESPERON_FUZZ_SANITIZED)
#include <sanitizer/common_interface_defs.h>
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

using Bytes = std::vector<uint8_t>;

// The input being run, for the report of a crash; written before each run.
const Bytes* currentInput = nullptr;
char currentOrigin[512];
char failureFile[512];

void writeAll(int fd, const void* data, size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n <= 0)
            return;
        p += n;
        size -= size_t(n);
    }
}

void writeText(int fd, const char* text)
{
    writeAll(fd, text, strlen(text));
}

// Only async-signal-safe calls: it runs in a signal handler or the sanitizer's last words.
void reportCurrentInput()
{
    if (!currentInput)
        return;
    writeText(2, "\nfailing input: ");
    writeText(2, currentOrigin);
    writeText(2, "\nsaved as ");
    writeText(2, failureFile);
    writeText(2, "\n");
    const int fd = open(failureFile, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        writeAll(fd, currentInput->data(), currentInput->size());
        close(fd);
    }
}

void onSignal(int signal)
{
    reportCurrentInput();
    std::signal(signal, SIG_DFL);
    raise(signal);
}

bool readFile(const std::string& path, Bytes* bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// A folder's regular files in name order (the mutations depend on the order), or the file itself.
std::vector<std::string> corpusFiles(const std::string& path)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return {};
    if (!S_ISDIR(info.st_mode))
        return { path };
    std::vector<std::string> files;
    if (DIR* dir = opendir(path.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string file = path + "/" + entry->d_name;
            if (entry->d_name[0] != '.' && stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode))
                files.push_back(file);
        }
        closedir(dir);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// libFuzzer's dictionary format: one "token" a line, with \\, \" and \xNN escapes; a name= before
// the token and # comments are allowed.
bool readDictionary(const std::string& path, std::vector<Bytes>* tokens)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        const size_t open = line.find('"');
        const size_t close = line.rfind('"');
        if (line.empty() || line[0] == '#' || open == std::string::npos || close <= open)
            continue;
        Bytes token;
        for (size_t i = open + 1; i < close; ++i) {
            if (line[i] != '\\' || i + 1 >= close) {
                token.push_back(uint8_t(line[i]));
            } else if (line[i + 1] == 'x' && i + 3 < close) {
                token.push_back(uint8_t(std::stoul(line.substr(i + 2, 2), nullptr, 16)));
                i += 3;
            } else {
                token.push_back(uint8_t(line[++i]));
            }
        }
        if (!token.empty())
            tokens->push_back(token);
    }
    return true;
}

// SplitMix64: tiny, and the same numbers everywhere, unlike the standard distributions.
class Random {
public:
    explicit Random(uint64_t seed)
        : state(seed)
    {
    }
    uint64_t next()
    {
        uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // 0 to n - 1; n > 0.
    size_t below(size_t n) { return size_t(next() % n); }

private:
    uint64_t state;
};

// The values that sit at the edges of lengths, counts and signs.
const uint32_t interestingValues[] = { 0, 1, 2, 0x7F, 0x80, 0xFF, 0x100, 0x7FFF, 0x8000, 0xFFFF,
    0x10000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 16, 32, 64, 100, 1000, 4096 };

void mutate(Bytes& bytes, Random& random, const std::vector<Bytes>& corpus,
    const std::vector<Bytes>& dictionary, size_t maxLength)
{
    const int steps = 1 + int(random.below(6));
    for (int step = 0; step < steps; ++step) {
        const size_t at = bytes.empty() ? 0 : random.below(bytes.size() + 1);
        switch (random.below(9)) {
        case 0: // flip a bit
            if (!bytes.empty())
                bytes[random.below(bytes.size())] ^= uint8_t(1u << random.below(8));
            break;
        case 1: // any byte
            if (!bytes.empty())
                bytes[random.below(bytes.size())] = uint8_t(random.next());
            break;
        case 2: { // an edge value of 1, 2 or 4 bytes, either byte order
            if (bytes.empty())
                break;
            const uint32_t value = interestingValues[random.below(std::size(interestingValues))];
            const size_t width = size_t(1) << random.below(3);
            const size_t start = random.below(bytes.size());
            const bool bigEndian = random.below(2) == 0;
            for (size_t i = 0; i < width && start + i < bytes.size(); ++i) {
                const size_t shift = 8 * (bigEndian ? width - 1 - i : i);
                bytes[start + i] = uint8_t(value >> shift);
            }
            break;
        }
        case 3: { // insert a few random bytes
            const size_t count = 1 + random.below(4);
            for (size_t i = 0; i < count; ++i)
                bytes.insert(bytes.begin() + std::ptrdiff_t(at), uint8_t(random.next()));
            break;
        }
        case 4: { // erase a run
            if (bytes.empty())
                break;
            const size_t start = random.below(bytes.size());
            const size_t count = 1 + random.below(std::min<size_t>(16, bytes.size() - start));
            bytes.erase(bytes.begin() + std::ptrdiff_t(start),
                bytes.begin() + std::ptrdiff_t(start + count));
            break;
        }
        case 5: { // repeat a run
            if (bytes.empty())
                break;
            const size_t start = random.below(bytes.size());
            const size_t count = 1 + random.below(std::min<size_t>(64, bytes.size() - start));
            const Bytes run(bytes.begin() + std::ptrdiff_t(start),
                bytes.begin() + std::ptrdiff_t(start + count));
            bytes.insert(bytes.begin() + std::ptrdiff_t(at), run.begin(), run.end());
            break;
        }
        case 6: // cut the end
            if (!bytes.empty())
                bytes.resize(random.below(bytes.size()));
            break;
        case 7: { // a piece of another input
            const Bytes& other = corpus[random.below(corpus.size())];
            if (other.empty())
                break;
            const size_t start = random.below(other.size());
            const size_t count = 1 + random.below(other.size() - start);
            bytes.insert(bytes.begin() + std::ptrdiff_t(at), other.begin() + std::ptrdiff_t(start),
                other.begin() + std::ptrdiff_t(start + count));
            break;
        }
        default: { // a token of the dictionary, inserted or written over
            if (dictionary.empty())
                break;
            const Bytes& token = dictionary[random.below(dictionary.size())];
            if (random.below(2) == 0 || at + token.size() > bytes.size()) {
                bytes.insert(bytes.begin() + std::ptrdiff_t(at), token.begin(), token.end());
            } else {
                std::copy(token.begin(), token.end(), bytes.begin() + std::ptrdiff_t(at));
            }
        }
        }
    }
    if (bytes.size() > maxLength)
        bytes.resize(maxLength);
}

void run(const Bytes& input)
{
    currentInput = &input;
    LLVMFuzzerTestOneInput(input.data(), input.size());
    currentInput = nullptr;
}

int usage(const char* program)
{
    std::fprintf(stderr,
        "usage: %s [--runs N] [--seed N] [--max-len N] [--dict FILE] CORPUS...\n"
        "Runs every file of the CORPUS folders or files, then N mutations of them.\n",
        program);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);

    unsigned long long runs = 10000;
    uint64_t seed = 1;
    size_t maxLength = 4096;
    std::string dictionaryPath;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--runs" && hasValue)
            runs = std::strtoull(argv[++i], nullptr, 10);
        else if (argument == "--seed" && hasValue)
            seed = std::strtoull(argv[++i], nullptr, 10);
        else if (argument == "--max-len" && hasValue)
            maxLength = size_t(std::strtoull(argv[++i], nullptr, 10));
        else if (argument == "--dict" && hasValue)
            dictionaryPath = argv[++i];
        else if (argument.rfind("--", 0) == 0)
            return usage(argv[0]);
        else
            paths.push_back(argument);
    }
    if (paths.empty() || maxLength == 0)
        return usage(argv[0]);

    const char* base = strrchr(argv[0], '/');
    snprintf(failureFile, sizeof failureFile, "%s-failure.bin", base ? base + 1 : argv[0]);
    std::signal(SIGABRT, onSignal);
#if defined(VESPERON_FUZZ_SANITIZED)
    // The sanitizers handle the faults themselves and call this before they end the program.
    __sanitizer_set_death_callback(reportCurrentInput);
#else
    for (int signal : { SIGSEGV, SIGBUS, SIGFPE, SIGILL })
        std::signal(signal, onSignal);
#endif

    std::vector<Bytes> corpus;
    for (const std::string& path : paths) {
        const std::vector<std::string> files = corpusFiles(path);
        if (files.empty()) {
            std::fprintf(stderr, "%s: no corpus files in %s\n", argv[0], path.c_str());
            return 2;
        }
        for (const std::string& file : files) {
            Bytes bytes;
            if (!readFile(file, &bytes)) {
                std::fprintf(stderr, "%s: cannot read %s: %s\n", argv[0], file.c_str(),
                    std::strerror(errno));
                return 2;
            }
            snprintf(currentOrigin, sizeof currentOrigin, "%s", file.c_str());
            run(bytes);
            corpus.push_back(std::move(bytes));
        }
    }
    std::vector<Bytes> dictionary;
    if (!dictionaryPath.empty() && !readDictionary(dictionaryPath, &dictionary)) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], dictionaryPath.c_str());
        return 2;
    }

    Random random(seed);
    for (unsigned long long i = 0; i < runs; ++i) {
        Bytes bytes = corpus[random.below(corpus.size())];
        mutate(bytes, random, corpus, dictionary, maxLength);
        snprintf(currentOrigin, sizeof currentOrigin, "mutation %llu of seed %llu", i,
            static_cast<unsigned long long>(seed));
        run(bytes);
    }
    std::printf("%zu corpus files and %llu mutations (seed %llu) ran\n", corpus.size(), runs,
        static_cast<unsigned long long>(seed));
    return 0;
}
