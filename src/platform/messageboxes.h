#pragma once

#include <QString>

namespace tindaro::platform {

enum class BoxIcon { None, Information, Question, Warning, Critical };
enum class BoxButtons { Ok, YesNo };
enum class BoxAnswer { Ok, Yes, No };

// Modal message boxes. Texts are plain text, shown as they stand. A Yes/No question has No
// as its default button (Enter) and answers No when it is closed.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual BoxAnswer show(const QString& title, const QString& text, BoxIcon icon,
                           BoxButtons buttons) = 0;
};

} // namespace tindaro::platform
