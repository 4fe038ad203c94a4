#pragma once

namespace ProjectApp {

// The application entry: project settings, then the application itself.
class AppMain {
public:
    static void Main();
};

} // namespace ProjectApp
