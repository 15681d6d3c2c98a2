#pragma once

namespace Platform {

// What a permission request puts in front of the user. The service that answers a request says
// so before it is asked, and the floating panels step aside only for a window that will come:
// on X11 most requests are answered at once with nothing shown, and panels lowered for them
// stayed under the user's windows.
enum class RequestShows { nothing, window };

} // namespace Platform
