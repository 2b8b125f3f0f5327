/*
 * Reads and edits a Windows Installer package through msi.dll functions looked up at run time.
 * OpenPackageDatabase loads msi.dll, Bind resolves all sixteen entry points into a Functions
 * table, and the package is opened in direct mode. The resulting Win32PackageDatabase owns the
 * module, its own copy of the table and the database handle. Each query runs through a View, which
 * opens and executes the SQL and closes itself when it goes. UpdateRows hands each fetched record
 * to the caller as a Win32Row and writes back only the rows whose value was set. Summary
 * properties use a summary handle opened lazily from the database handle, and changes are written
 * by PersistSummary and Commit.
 */
#include "setup/platform/win32/win32_package_database.h"

#include "setup/platform/win32/process_setup.h"
#include "setup/platform/win32/win32_msi.h"

namespace zev::win32 {

namespace {

// Every entry point the database uses; Bind fills it whole or not at all, so no member is checked
// for null afterwards.
struct Functions {
  msi::CloseHandleFunction closeHandle;
  msi::OpenDatabaseFunction openDatabase;
  msi::DatabaseOpenViewFunction openView;
  msi::ViewExecuteFunction execute;
  msi::ViewFetchFunction fetch;
  msi::ViewModifyFunction modify;
  msi::ViewCloseFunction closeView;
  msi::RecordGetIntegerFunction getInteger;
  msi::RecordSetIntegerFunction setInteger;
  msi::RecordGetStringFunction getString;
  msi::RecordSetStringFunction setString;
  msi::GetSummaryInformationFunction getSummary;
  msi::SummaryInfoGetPropertyFunction getSummaryProperty;
  msi::SummaryInfoSetPropertyFunction setSummaryProperty;
  msi::SummaryInfoPersistFunction persistSummary;
  msi::DatabaseCommitFunction commit;
};

// Looks each function up by its exported name, taking the A variants of those that take text.
std::optional<Functions> Bind(HMODULE module) {
  Functions f{FindFunction<msi::CloseHandleFunction>(module, "MsiCloseHandle"),
              FindFunction<msi::OpenDatabaseFunction>(module, "MsiOpenDatabaseA"),
              FindFunction<msi::DatabaseOpenViewFunction>(module, "MsiDatabaseOpenViewA"),
              FindFunction<msi::ViewExecuteFunction>(module, "MsiViewExecute"),
              FindFunction<msi::ViewFetchFunction>(module, "MsiViewFetch"),
              FindFunction<msi::ViewModifyFunction>(module, "MsiViewModify"),
              FindFunction<msi::ViewCloseFunction>(module, "MsiViewClose"),
              FindFunction<msi::RecordGetIntegerFunction>(module, "MsiRecordGetInteger"),
              FindFunction<msi::RecordSetIntegerFunction>(module, "MsiRecordSetInteger"),
              FindFunction<msi::RecordGetStringFunction>(module, "MsiRecordGetStringA"),
              FindFunction<msi::RecordSetStringFunction>(module, "MsiRecordSetStringA"),
              FindFunction<msi::GetSummaryInformationFunction>(module, "MsiGetSummaryInformationA"),
              FindFunction<msi::SummaryInfoGetPropertyFunction>(module, "MsiSummaryInfoGetPropertyA"),
              FindFunction<msi::SummaryInfoSetPropertyFunction>(module, "MsiSummaryInfoSetPropertyA"),
              FindFunction<msi::SummaryInfoPersistFunction>(module, "MsiSummaryInfoPersist"),
              FindFunction<msi::DatabaseCommitFunction>(module, "MsiDatabaseCommit")};
  // One missing export makes the whole table unusable; e.g. an msi.dll without
  // MsiSummaryInfoPersist opens no database at all.
  const bool complete = f.closeHandle && f.openDatabase && f.openView && f.execute && f.fetch && f.modify &&
                        f.closeView && f.getInteger && f.setInteger && f.getString && f.setString && f.getSummary &&
                        f.getSummaryProperty && f.setSummaryProperty && f.persistSummary && f.commit;
  if (!complete) return std::nullopt;
  return f;
}

// A fetched record seen as a one-field row: every read and write uses field 1, so a select must
// put the wanted column first.
class Win32Row final : public platform::PackageRow {
 public:
  Win32Row(const Functions& f, msi::Handle record) : f_(f), record_(record) {}

  std::optional<int> Integer() const override {
    const int value = f_.getInteger(record_, 1);
    // A null field reads as kNullInteger and becomes no value rather than a number.
    if (value == msi::kNullInteger) return std::nullopt;
    return value;
  }
  std::string Text() const override {
    // A failed read gives the same empty string as an empty field.
    return msi::ReadText([&](LPSTR text, DWORD* length) { return f_.getString(record_, 1, text, length); })
        .value_or(std::string());
  }
  // Or-ed in, so one successful set keeps the row marked for update even if a later set fails.
  void SetInteger(int value) override { changed_ |= f_.setInteger(record_, 1, value) == ERROR_SUCCESS; }
  void SetText(const std::string& value) override {
    changed_ |= f_.setString(record_, 1, value.c_str()) == ERROR_SUCCESS;
  }
  bool Changed() const { return changed_; }

 private:
  // Refers to the database's copy of the table, which outlives the row because the row lives only
  // inside one pass of UpdateRows' loop.
  const Functions& f_;
  // Not owned: the handle belongs to UpdateRows' record holder, which serves the next fetch too.
  msi::Handle record_;
  bool changed_ = false;
};

// An executed view, closed before its handle goes.
class View {
 public:
  // Execution is tried only if the open succeeded; view_ owns the handle with closeHandle, so a
  // view that opened but failed to execute is still released.
  View(const Functions& f, msi::Handle database, const std::string& sql) : f_(f), view_(f.closeHandle) {
    executed_ = f.openView(database, sql.c_str(), view_.Out()) == ERROR_SUCCESS &&
                f.execute(view_.Get(), 0) == ERROR_SUCCESS;
  }
  // A copy would close the same view and handle twice.
  View(const View&) = delete;
  View& operator=(const View&) = delete;
  ~View() {
    // Runs before view_ releases the handle, since members are destroyed after the destructor's
    // body; an unopened view is not closed.
    if (view_) f_.closeView(view_.Get());
  }

  bool Executed() const { return executed_; }
  msi::Handle Get() const { return view_.Get(); }

 private:
  const Functions& f_;
  msi::UniqueHandle view_;
  bool executed_ = false;
};

class Win32PackageDatabase final : public platform::PackageDatabase {
 public:
  Win32PackageDatabase(UniqueModule msi, const Functions& f, msi::UniqueHandle database)
      : msi_(std::move(msi)), f_(f), database_(std::move(database)), summary_(f.closeHandle) {}

  // The temporary view is closed at the end of the statement; only whether it executed is kept.
  bool Execute(const std::string& sql) override { return View(f_, database_.Get(), sql).Executed(); }

  bool UpdateRows(const std::string& selectSql, const std::function<void(platform::PackageRow&)>& edit) override {
    View view(f_, database_.Get(), selectSql);
    if (!view.Executed()) return false;
    // Starts true, so a selection that matches no rows counts as written.
    bool written = true;
    msi::UniqueHandle record(f_.closeHandle);
    // The fetch ends with ERROR_NO_MORE_ITEMS, or with an error that ends it just the same.
    while (f_.fetch(view.Get(), record.Out()) == ERROR_SUCCESS) {
      Win32Row row(f_, record.Get());
      edit(row);
      // Only rows the edit changed are written; a failed update makes the result false, yet later
      // rows are still edited and written.
      if (row.Changed()) written &= f_.modify(view.Get(), msi::kModifyUpdate, record.Get()) == ERROR_SUCCESS;
    }
    return written;
  }

  std::optional<std::string> SummaryText(int pid) override {
    if (!Summary()) return std::nullopt;
    UINT type = 0;
    INT integer = 0;
    FILETIME time{};
    // The property's type comes back with the text, so a missing or non-text property yields
    // nothing even when some text was read.
    auto text = msi::ReadText([&](LPSTR buffer, DWORD* length) {
      return f_.getSummaryProperty(summary_.Get(), static_cast<UINT>(pid), &type, &integer, &time, buffer, length);
    });
    if (type != msi::kTypeText) return std::nullopt;
    return text;
  }

  std::optional<int> SummaryInteger(int pid) override {
    if (!Summary()) return std::nullopt;
    UINT type = 0;
    INT integer = 0;
    FILETIME time{};
    // A one-character buffer with length 0 asks only for the type and integer; a text property's
    // value is not copied.
    char text[1] = {};
    DWORD length = 0;
    f_.getSummaryProperty(summary_.Get(), static_cast<UINT>(pid), &type, &integer, &time, text, &length);
    if (type != msi::kTypeInteger) return std::nullopt;
    return integer;
  }

  bool SetSummaryText(int pid, const std::string& text) override {
    // Text goes with integer 0 and no time; a missing summary handle fails without calling
    // msi.dll.
    return Summary() && f_.setSummaryProperty(summary_.Get(), static_cast<UINT>(pid), msi::kTypeText, 0, nullptr,
                                              text.c_str()) == ERROR_SUCCESS;
  }

  bool SetSummaryInteger(int pid, int value) override {
    // An integer goes with no time and no text.
    return Summary() && f_.setSummaryProperty(summary_.Get(), static_cast<UINT>(pid), msi::kTypeInteger, value,
                                              nullptr, nullptr) == ERROR_SUCCESS;
  }

  bool PersistSummary() override { return Summary() && f_.persistSummary(summary_.Get()) == ERROR_SUCCESS; }

  // Commits the database only; summary changes need PersistSummary before it.
  bool Commit() override { return f_.commit(database_.Get()) == ERROR_SUCCESS; }

 private:
  // Opened from the database handle on first use: opened by path it would never be saved.
  // The update count allows one property that the package does not have yet.
  bool Summary() {
    // Opened at most once; if opening fails, the next call tries again.
    if (!summary_) f_.getSummary(database_.Get(), nullptr, 1, summary_.Out());
    return static_cast<bool>(summary_);
  }

  // Declared first so it is destroyed last: summary_ and database_ are closed while msi.dll is
  // still loaded.
  UniqueModule msi_;
  // Held by value, so the references in rows and views stay valid for the object's life.
  Functions f_;
  msi::UniqueHandle database_;
  msi::UniqueHandle summary_;
};

}  // namespace

std::unique_ptr<platform::PackageDatabase> OpenPackageDatabase(const std::string& path) {
  UniqueModule module = LoadSystemLibrary("msi.dll");
  auto functions = Bind(module.Get());
  // A missing function ends here, before any package is opened.
  if (!functions) return nullptr;
  // Declared after module, so a failed open's handle is released while msi.dll is still loaded.
  msi::UniqueHandle database(functions->closeHandle);
  if (functions->openDatabase(path.c_str(), msi::kOpenDirect, database.Out()) != ERROR_SUCCESS) return nullptr;
  return std::make_unique<Win32PackageDatabase>(std::move(module), *functions, std::move(database));
}

}  // namespace zev::win32
