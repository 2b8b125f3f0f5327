/*
 * Plays a notification-area icon for tests. Each call writes what it changed into a shared record
 * that outlives the icon and appends a line to a shared event log. The simulated user's clicks
 * also go into the log before the program's handlers run. Clicks and balloons on a hidden icon
 * throw Error.
 */
#include "setup/platform/sim/sim_tray_icon.h"

#include "setup/platform/error.h"

namespace zev::sim {

SimTrayIcon::~SimTrayIcon() {
  // Clears the pointer so a test holding the record cannot reach a destroyed icon; the hint and
  // balloons stay for inspection.
  record_.live = nullptr;
  record_.visible = false;
  record_.destroyed = true;
  events_.push_back("tray destroy");
}

void SimTrayIcon::Show(const std::string& hint) {
  record_.visible = true;
  // The hint is cut to kMaxHint characters, and the log shows the cut text.
  record_.hint = hint.substr(0, kMaxHint);
  events_.push_back("tray show " + record_.hint);
}

void SimTrayIcon::Hide() {
  record_.visible = false;
  events_.push_back("tray hide");
}

void SimTrayIcon::ShowBalloon(const platform::Balloon& balloon) {
  if (!record_.visible) throw Error("A balloon was shown over the hidden tray icon");
  record_.balloons.push_back(balloon);
  events_.push_back("balloon " + balloon.title);
}

void SimTrayIcon::UserClick() {
  if (!record_.visible) throw Error("The simulated user cannot click the hidden tray icon");
  events_.push_back("tray click");
  // The log line comes before the handler, so anything the handler logs follows the click. A
  // missing handler is allowed.
  if (handlers_.click) handlers_.click();
}

void SimTrayIcon::UserDoubleClick() {
  if (!record_.visible) throw Error("The simulated user cannot double-click the hidden tray icon");
  events_.push_back("tray double click");
  // Same order as UserClick: log first, then the handler, if there is one.
  if (handlers_.doubleClick) handlers_.doubleClick();
}

}  // namespace zev::sim
