#pragma once

// The web link of the about box: the maker's web site in the user's default browser.

#include "platform/platform.h"

#include <QString>

namespace tindaro::options {

// The maker's web site, the only address the about box opens.
inline const QString kMakerAddress = QStringLiteral("https://www.tindaro.example/");

// Opens `link` with the busy pointer showing. When the desktop does not take it, the pointer
// comes back first and a message names the link and the error code: "error Opening Link to ",
// the link, an empty line and the code, titled "ExecuteLink", with an OK button and no icon.
// The pointer is the default one afterwards in every case. The game does not wait for the
// browser: a request taken that fails later (the launcher ends with a failure status) shows the
// same message then, over the window in use at that moment (the about box while it is open),
// even when the about box has been closed meanwhile.
void ExecuteLink(platform::Platform& platform, const QString& link);

} // namespace tindaro::options
