/*
 * Runs an outside program with posix_spawnp. Standard input comes from /dev/null, standard output
 * and standard error go into one pipe, the child runs in the given folder, and TZ is forced to UTC
 * in its environment. The parent closes its write end, reads the pipe to end of file and then
 * waits for the child. RunToolOrFail turns a start failure or a nonzero exit into a PackError that
 * carries the output.
 */
#include "tools/zevpack/tool_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "tools/zevpack/pack_error.h"

extern char** environ;

namespace zevpack {

namespace {

// A file descriptor closed when it goes out of scope.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { Close(); }
  // A move leaves the source at -1, so only one Descriptor closes the descriptor.
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  int get() const { return fd_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

struct Pipe {
  Descriptor read, write;
};

Pipe MakePipe() {
  int fds[2];
  // O_CLOEXEC keeps both ends out of the child. The dup2 copies onto descriptors 1 and 2 do not
  // carry the flag, so the child keeps only those copies of the write end.
  if (::pipe2(fds, O_CLOEXEC) != 0) throw PackError(std::string("cannot make a pipe: ") + std::strerror(errno));
  Pipe pipe;
  pipe.read = Descriptor(fds[0]);
  pipe.write = Descriptor(fds[1]);
  return pipe;
}

// posix_spawn's file actions, released when done.
class SpawnActions {
 public:
  SpawnActions() { posix_spawn_file_actions_init(&actions_); }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// The process environment with TZ set to UTC.
std::vector<std::string> UtcEnvironment() {
  std::vector<std::string> variables;
  for (char** entry = environ; entry && *entry; ++entry)
    if (std::strncmp(*entry, "TZ=", 3) != 0) variables.emplace_back(*entry);
  // UTC0 is the POSIX form: zone name UTC with offset zero.
  variables.emplace_back("TZ=UTC0");
  return variables;
}

// The pointers point into texts, which must outlive them and must not be resized. The trailing
// nullptr ends the list, as exec requires.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (auto& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Everything the program writes, until it closes its end.
std::string ReadAll(const Descriptor& fromChild) {
  std::string output;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fromChild.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // 0 means end of file, reached once every write end is closed. Any other error ends the read
    // with what has come so far.
    if (n <= 0) return output;
    output.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace

ToolOutcome RunTool(const std::string& program, const std::vector<std::string>& arguments,
                    const std::filesystem::path& folder) {
  Pipe outputPipe = MakePipe();
  SpawnActions actions;
  posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(actions.get(), outputPipe.write.get(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(actions.get(), outputPipe.write.get(), STDERR_FILENO);
  // The child changes to folder before exec, and the parent's own working folder stays as it is.
  posix_spawn_file_actions_addchdir_np(actions.get(), folder.c_str());

  std::vector<std::string> argv{program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> environment = UtcEnvironment();
  std::vector<char*> argvPointers = Pointers(argv);
  std::vector<char*> environmentPointers = Pointers(environment);

  pid_t child = 0;
  const int started = posix_spawnp(&child, program.c_str(), actions.get(), nullptr, argvPointers.data(),
                                   environmentPointers.data());
  // This must happen before reading. While the parent holds a write end, the pipe never reaches
  // end of file and ReadAll would block.
  outputPipe.write.Close();
  // posix_spawnp returns the error number instead of setting errno.
  if (started != 0) return {false, -1, program + ": cannot be started (" + std::strerror(started) + ")"};

  ToolOutcome outcome;
  // The output is read before waiting, so a child that fills the pipe is not left blocked while
  // the parent waits on it.
  outcome.output = ReadAll(outputPipe.read);
  int status = 0;
  // The wait is retried when a signal interrupts it.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A child that did not exit normally, for example one killed by a signal, reports -1.
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

void RunToolOrFail(const std::string& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& folder) {
  const ToolOutcome outcome = RunTool(program, arguments, folder);
  if (!outcome.started) throw PackError(outcome.output);
  if (outcome.exitCode == 0) return;
  std::string message = program + " failed";
  // Only a real exit code is shown; -1 means the program did not end normally.
  if (outcome.exitCode > 0) message += " (exit code " + std::to_string(outcome.exitCode) + ")";
  if (!outcome.output.empty()) message += ":\n" + outcome.output;
  while (!message.empty() && message.back() == '\n') message.pop_back();
  throw PackError(message);
}

}  // namespace zevpack
