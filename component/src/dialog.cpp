// Modal dialogs of the objects (the About box): shown by the handler the
// host installs, else through the platform's message handler.
#include "component/component.h"
#include "tv/export_guard.h"

namespace {
TvDialogHandler g_handler = nullptr;
void* g_user = nullptr;
}  // namespace

extern "C" void ComponentSetDialogHandler(TvDialogHandler handler, void* user) {
  g_handler = handler;
  g_user = handler ? user : nullptr;
}

extern "C" void ComponentShowDialog(const TvDialog* dialog) {
  if (!dialog) return;
  tv::Guarded([&] {
    if (g_handler) {
      g_handler(dialog, g_user);
    } else {
      PlatformMessageBox(dialog->title ? dialog->title : "", dialog->text ? dialog->text : "");
    }
  });
}
