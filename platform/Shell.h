#pragma once

#include <string>

namespace veltrac {

// The desktop's "open" action.
class IShell {
public:
    virtual ~IShell() = default;
    // Hands a URL (for instance "mailto:...") to the desktop; the result is not looked at.
    virtual void OpenUrl(const std::string& url) = 0;
};

class TQtShell final : public IShell {
public:
    void OpenUrl(const std::string& url) override;
};

}  // namespace veltrac
