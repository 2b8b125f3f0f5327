#pragma once
// What the setup does with the messages Windows Installer sends during a transaction: boxes
// for errors and warnings (none when silent), the action text and the progress fields, and
// the answer that lets the transaction go on or cancels it.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "setup/core/engine_messages.h"

namespace zev::install {

// The message kinds: the high byte of the message type.
enum class InstallerMessage : std::uint32_t {
  FatalExit = 0x00,
  Error = 0x01,
  Warning = 0x02,
  User = 0x03,
  Info = 0x04,
  FilesInUse = 0x05,
  ResolveSource = 0x06,
  OutOfDiskSpace = 0x07,
  ActionStart = 0x08,
  ActionData = 0x09,
  Progress = 0x0A,
  CommonData = 0x0B,
  Initialize = 0x0C,
  Terminate = 0x0D,
  ShowDialog = 0x0E,
  RmFilesInUse = 0x19,
};

inline constexpr int kInstallerCancel = 2;  // IDCANCEL: the transaction stops

// Where the transaction stands, as the progress display takes it.
struct TransactionProgress {
  std::string actionText;
  std::int64_t minimum = 0;
  std::int64_t total = 0;
  std::int64_t position = 0;
};

// A box the handler wants shown: the text and the message box style (the installer's own
// buttons with the icon added). The caller gives the caption and owner; its answer is the box
// result.
struct InstallerBox {
  std::string text;
  std::uint32_t style = 0;
};

// One per transaction. Windows Installer calls Handle from its own threads, one at a time or
// not: the state is locked.
class InstallerMessageHandler {
 public:
  using ShowBox = std::function<int(const InstallerBox&)>;
  // Answers whether the transaction may go on.
  using ReportProgress = std::function<bool(const TransactionProgress&)>;

  InstallerMessageHandler(const EngineMessages& messages, bool silent, ShowBox showBox, ReportProgress report);

  // The answer for Windows Installer: a box result, 0, 1, or kInstallerCancel once the
  // progress report asked to stop.
  int Handle(std::uint32_t messageType, std::string_view text);

  // The text of the last error or fatal error the installer sent.
  std::string LastMessage() const;
  TransactionProgress Progress() const;

 private:
  int Answer(InstallerMessage kind, std::uint32_t style, std::string_view text);
  int Box(Msg prefix, std::uint32_t style, std::uint32_t icon, std::string_view text, int silentAnswer);
  void ApplyProgressFields(std::string_view text);

  const EngineMessages& messages_;
  const bool silent_;
  ShowBox showBox_;
  ReportProgress report_;

  mutable std::mutex mutex_;
  TransactionProgress progress_;
  std::int64_t step_ = 0;
  int direction_ = 1;
  std::string lastMessage_;
};

// The action text of an action-start message: what follows its first period and the
// character after it ("Action 10:12:01: InstallFiles. Copying new files" gives "Copying new
// files").
std::string ActionDescription(std::string_view text);

}  // namespace zev::install
