// The open and save file dialogs: the layer's own Qt dialog with the program's
// filters, folder, name, default extension and centring hook.
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QTimer>
#include <QTreeView>

#include <cctype>
#include <cstring>

#include "platform/ui/dialogs.h"
#include "platform/ui/loop_internal.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/window_internal.h"

namespace plat {

using namespace detail;

namespace {

uint32_t gDialogError = 0;

// "*.crv" matches "A.CRV" too: every letter becomes a class of both cases.
QString CaseBlindPattern(const char* pattern) {
    QString out;
    for (const char* p = pattern; *p != '\0'; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (std::isalpha(c)) {
            out += QLatin1Char('[');
            out += QLatin1Char(static_cast<char>(std::tolower(c)));
            out += QLatin1Char(static_cast<char>(std::toupper(c)));
            out += QLatin1Char(']');
        } else {
            out += QLatin1Char(c == ';' ? ' ' : static_cast<char>(c));
        }
    }
    return out;
}

// The filter pairs "description\0pattern\0...\0" as Qt name filters.
QStringList NameFilters(const char* filter) {
    QStringList filters;
    if (filter == nullptr) return filters;
    for (const char* p = filter; *p != '\0';) {
        const char* description = p;
        const char* pattern = description + std::strlen(description) + 1;
        if (*pattern == '\0') break;
        filters << FromLatin1(description) + QStringLiteral(" (") + CaseBlindPattern(pattern) + QLatin1Char(')');
        p = pattern + std::strlen(pattern) + 1;
    }
    return filters;
}

intptr_t HookWindowProc(Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    Window* window = FromHandle(hwnd);
    if (window == nullptr || window->hookProc == nullptr) return 0;
    return static_cast<intptr_t>(window->hookProc(hwnd, message, wParam, lParam));
}

// The dialog's frame and the hook's window inside it, as windows with handles.
Hwnd AttachHook(QFileDialog* dialog, FileHookProc hook) {
    Window* frame = NewWindowRecord(Kind::FileDialog);
    frame->proc = DefWindowProc;
    frame->frame = dialog;
    frame->widget = dialog;
    BindWidget(frame, dialog);
    Window* inner = NewWindowRecord(Kind::Hook);
    inner->proc = HookWindowProc;
    inner->hookProc = hook;
    inner->parent = frame;
    inner->widget = new QWidget(dialog);
    inner->widget->hide();
    BindWidget(inner, inner->widget);
    frame->children.push_back(inner);
    return inner->handle;
}

void Configure(QFileDialog* dialog, const OpenFileName* ofn, bool save) {
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    if (save) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setOption(QFileDialog::DontConfirmOverwrite, (ofn->flags & OFN_OVERWRITEPROMPT) == 0);
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode((ofn->flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    }
    QStringList filters = NameFilters(ofn->filter);
    if (!filters.isEmpty()) {
        dialog->setNameFilters(filters);
        int index = ofn->filterIndex > 0 ? static_cast<int>(ofn->filterIndex) - 1 : 0;
        dialog->selectNameFilter(filters.value(index, filters.first()));
    }
    if (ofn->initialDir != nullptr && ofn->initialDir[0] != '\0') dialog->setDirectory(FromLatin1(ofn->initialDir));
    if (ofn->file[0] != '\0') dialog->selectFile(FromLatin1(ofn->file));
    if (ofn->defaultExtension != nullptr) {
        QString suffix = FromLatin1(ofn->defaultExtension);
        if (suffix.startsWith(QLatin1Char('.'))) suffix.remove(0, 1);
        dialog->setDefaultSuffix(suffix);
    }
}

// Qt gives the details view's Size, Type and Date Modified columns the widths of
// sample texts, narrower than what they show ("13.5 KiB", "plain text document"),
// which it then cuts short: they follow their contents, however the folder's
// entries come in, and the Name column takes the rest.
void FitColumnsToContents(QFileDialog* dialog) {
    auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (view == nullptr) return;
    QHeaderView* header = view->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

// Copies the chosen path when it fits, with its name and extension offsets.
int TakePath(OpenFileName* ofn, const QString& chosen) {
    std::string path = ToLatin1(chosen);
    if (path.size() + 1 > ofn->maxFile) return 0;
    std::memcpy(ofn->file, path.c_str(), path.size() + 1);
    size_t slash = path.rfind('/');
    size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = path.rfind('.');
    ofn->fileOffset = static_cast<uint16_t>(nameStart);
    ofn->fileExtension = static_cast<uint16_t>(dot != std::string::npos && dot > nameStart ? dot + 1 : 0);
    if (ofn->fileTitle != nullptr && ofn->maxFileTitle > 0) {
        std::string name = path.substr(nameStart);
        size_t n = std::min(name.size(), static_cast<size_t>(ofn->maxFileTitle - 1));
        std::memcpy(ofn->fileTitle, name.data(), n);
        ofn->fileTitle[n] = '\0';
    }
    return 1;
}

int RunFileDialog(OpenFileName* ofn, bool save) {
    gDialogError = 0;
    if (ofn == nullptr || ofn->file == nullptr || ofn->maxFile == 0 || EndingBySignal()) return 0;
    QFileDialog dialog(OwnerWidget(ofn->owner), FromLatin1(ofn->title));
    Configure(&dialog, ofn, save);
    FitColumnsToContents(&dialog);
    Hwnd hook = nullptr;
    if ((ofn->flags & OFN_ENABLEHOOK) != 0 && ofn->hook != nullptr) {
        hook = AttachHook(&dialog, ofn->hook);
        // Runs inside the dialog's loop, once it is shown.
        QTimer::singleShot(0, &dialog,
                           [hook, ofn] { SendMessage(hook, WM_INITDIALOG, 0, reinterpret_cast<intptr_t>(ofn)); });
    }
    int accepted = 0;
    {
        ModalScope modal;
        accepted = dialog.exec();
    }
    if (hook != nullptr) DestroyWindow(GetParent(hook));
    ActivateOwner(ofn->owner);
    if (accepted != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return 0;
    if (TakePath(ofn, dialog.selectedFiles().first())) return 1;
    gDialogError = FNERR_BUFFERTOOSMALL;
    return 0;
}

}  // namespace

int GetOpenFileName(OpenFileName* ofn) {
    return RunFileDialog(ofn, false);
}

int GetSaveFileName(OpenFileName* ofn) {
    return RunFileDialog(ofn, true);
}

uint32_t CommDlgExtendedError() {
    return gDialogError;
}

}  // namespace plat
