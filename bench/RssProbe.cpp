// bench_rss_probe: stands in for the agent when the frontend starts it (--agent), runs the real agent
// (BENCH_AGENT) with the same arguments and environment, and writes the agent's own peak resident set in
// KiB to BENCH_RSS_FILE. The frontend's memory is not counted: only the agent process is measured. Exits
// as the agent did.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

int main(int, char** argv) {
    const char* agent = std::getenv("BENCH_AGENT");
    const char* rssFile = std::getenv("BENCH_RSS_FILE");
    if (agent == nullptr || rssFile == nullptr) {
        std::fprintf(stderr, "bench_rss_probe: set BENCH_AGENT and BENCH_RSS_FILE\n");
        return 2;
    }
    const pid_t child = ::fork();
    if (child < 0) return 2;
    if (child == 0) {
        argv[0] = const_cast<char*>(agent);
        ::execv(agent, argv);
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    while (::wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    if (FILE* out = std::fopen(rssFile, "w")) {
        std::fprintf(out, "%ld\n", usage.ru_maxrss);
        std::fclose(out);
    }
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}
