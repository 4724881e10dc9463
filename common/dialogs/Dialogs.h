#pragma once
// The one seam through which every message box, input box and file, folder, colour, font and print
// dialog is shown. A test installs a DialogScript: its answers are given in advance, every request is
// recorded, and a request with no answer left fails the test at once instead of blocking.
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

class QPrinter;
class QWidget;

namespace common {

enum class MsgButtons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MsgIcon { None, Information, Question, Exclamation, Critical };
enum class MsgAnswer { OK, Cancel, Yes, No, Retry, Abort, Ignore };

enum class DialogKind { Message, Input, OpenFile, SaveFile, Folder, Color, Font, Print };

// What a dialog was asked to show.
struct DialogRequest {
    DialogKind kind = DialogKind::Message;
    QString title;
    QString text;  // message text or input prompt
    QString value; // input default, file dialog start path, filter for file dialogs in `extra`
    QString extra;
    MsgButtons buttons = MsgButtons::OK;
    MsgIcon icon = MsgIcon::None;
    int defaultButton = 1;
    bool masked = false;
    // The window the dialog belongs to and opens above (DialogOwner); none when no window of the
    // program is shown.
    QWidget* owner = nullptr;
};

// One scripted answer. A message takes a MsgAnswer; input, file and folder dialogs take a string
// (std::nullopt = cancelled); colour and font take their value or std::nullopt; print takes a bool.
using DialogAnswer =
    std::variant<MsgAnswer, std::optional<QString>, std::optional<QColor>, std::optional<QFont>, bool>;

class DialogScript {
public:
    DialogScript();  // installs itself
    ~DialogScript(); // uninstalls
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    DialogScript& answer(DialogAnswer a);
    const std::vector<DialogRequest>& asked() const { return asked_; }
    std::size_t pending() const { return answers_.size(); }
    // Called when a dialog is reached with no answer left, or with an answer of the wrong kind or a
    // button the box does not show. When none is set, the request goes to stderr and the program
    // aborts, so the running test fails at once. The call itself then returns Cancel / nullopt.
    std::function<void(const DialogRequest&)> onUnanswered;

    // used by the seam
    static DialogScript* current();
    // Records the request and hands out the next answer; std::nullopt (after onUnanswered) when none is left.
    std::optional<DialogAnswer> take(const DialogRequest& request);
    // Reports a request that cannot be answered; `why` goes to stderr with the default handler.
    void fail(const DialogRequest& request, const char* why);

private:
    std::deque<DialogAnswer> answers_;
    std::vector<DialogRequest> asked_;
    DialogScript* previous_ = nullptr;
};

// Message box; the default button is 1-based among the buttons.
MsgAnswer MsgBox(const QString& text, MsgButtons buttons = MsgButtons::OK, MsgIcon icon = MsgIcon::None,
                 const QString& title = {}, int defaultButton = 1, QWidget* parent = nullptr);
// Input box; std::nullopt when cancelled.
std::optional<QString> InputBox(const QString& prompt, const QString& title = {}, const QString& def = {},
                                bool masked = false, QWidget* parent = nullptr);
// File dialogs: the chosen path, std::nullopt when cancelled. `filter` is a Qt name filter.
std::optional<QString> OpenFileDialog(const QString& title, const QString& startPath, const QString& filter,
                                      QWidget* parent = nullptr);
// Who asks before an existing file is chosen to be written over: the dialog itself, or the caller, which
// asks its own question once the name is chosen (the dialog then asks nothing, so that no one is asked twice).
enum class OverwriteQuestion { Dialog, Caller };
std::optional<QString> SaveFileDialog(const QString& title, const QString& startPath, const QString& filter,
                                      QWidget* parent = nullptr,
                                      OverwriteQuestion overwrite = OverwriteQuestion::Dialog);
std::optional<QString> FolderDialog(const QString& title, const QString& startPath,
                                    QWidget* parent = nullptr);
std::optional<QColor> ColorDialog(const QColor& initial, QWidget* parent = nullptr);
std::optional<QFont> FontDialog(const QFont& initial, QWidget* parent = nullptr);
bool PrintDialog(QPrinter* printer, QWidget* parent = nullptr);

// The window a dialog asked with `asked` belongs to: the window of `asked` when given, else the modal
// window in front, else the active window of the program, else the window the last closed dialog gave
// the focus back to (a box asked at once after another closed comes before the window system has made
// that window active again), else none.
QWidget* DialogOwner(QWidget* asked);
// Notes the window a closed dialog gives the focus back to, for DialogOwner.
void FocusGivenBackTo(QWidget* window);
// Makes a dialog about to be shown over `owner` stay on top when its owner or any shown window of the
// program stays on top of the others.
void KeepDialogAbove(QWidget& dialog, QWidget* owner);

// A readable line naming a request (kind, title, text), for failure messages.
QString DescribeRequest(const DialogRequest& request);

// The program's title, used as the caption of boxes that have no title of their own.
void SetApplicationTitle(const QString& title);
QString ApplicationTitle();

} // namespace common
