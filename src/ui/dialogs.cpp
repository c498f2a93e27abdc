/*
 * Routes MsgBox and InputBox to a replaceable Dialogs object, the Qt one unless setDialogs has
 * installed another; setDialogs returns the one it replaces so it can be put back. The Qt version
 * runs modal boxes under the active window or a visible main window, uses the program's name when
 * no title is given, and maps the style bits to an icon and buttons and the pressed button to a
 * result code.
 */
#include "ui/dialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace ui {
namespace {

QWidget* dialogParent()
{
    // Without an active window the first visible QMainWindow serves; with neither, the box has no
    // parent.
    if (QWidget* w = QApplication::activeWindow())
        return w;
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget* w : tops)
        if (w->isVisible() && w->inherits("QMainWindow"))
            return w;
    return nullptr;
}

// The icon and the buttons are each one number among the style's bits.
constexpr int kIconBits = 0x70, kButtonBits = 0x7;

class QtDialogs final : public Dialogs {
public:
    int msgBox(const QString& text, MsgBoxStyles style, const QString& title) override
    {
        QMessageBox box(dialogParent());
        box.setWindowTitle(title.isEmpty() ? programTitle() : title);
        box.setText(text);
        // Masking takes the icon value whole, so it is compared rather than flag-tested; any value
        // not listed gives no icon.
        const auto icon = MsgBoxStyle((style & kIconBits).toInt());
        box.setIcon(icon == MsgBoxStyle::Question ? QMessageBox::Question
                    : icon == MsgBoxStyle::Information ? QMessageBox::Information
                    : icon == MsgBoxStyle::Critical ? QMessageBox::Critical
                    : icon == MsgBoxStyle::Exclamation ? QMessageBox::Warning
                                                       : QMessageBox::NoIcon);
        // Only YesNo gets two buttons; every other button value shows a single OK.
        if (MsgBoxStyle((style & kButtonBits).toInt()) == MsgBoxStyle::YesNo) {
            QPushButton* yes = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
            QPushButton* no = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
            QPushButton* def = style.testFlag(MsgBoxStyle::DefaultButton2) ? no : yes;
            box.setDefaultButton(def);
            // Escape or closing the box presses No, so any answer but Yes returns vbNo.
            box.setEscapeButton(no);
            box.exec();
            return box.clickedButton() == yes ? vbYes : vbNo;
        }
        box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.exec();
        return vbOK;
    }

    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override
    {
        QInputDialog dlg(dialogParent());
        dlg.setWindowTitle(title.isEmpty() ? programTitle() : title);
        dlg.setLabelText(prompt);
        dlg.setTextValue(defaultText);
        dlg.setOkButtonText(QStringLiteral("OK"));
        dlg.setCancelButtonText(QStringLiteral("Abbrechen"));
        // Cancel gives an empty string, the same as accepting empty text.
        return dlg.exec() == QDialog::Accepted ? dlg.textValue() : QString();
    }
};

Dialogs* g_dialogs = nullptr;

}  // namespace

QString programTitle() { return QStringLiteral("Quorvel"); }

Dialogs& realDialogs()
{
    static QtDialogs real;
    return real;
}

Dialogs* setDialogs(Dialogs* dialogs) { return std::exchange(g_dialogs, dialogs); }

int MsgBox(const QString& text, MsgBoxStyles style, const QString& title)
{
    return (g_dialogs ? *g_dialogs : realDialogs()).msgBox(text, style, title);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    return (g_dialogs ? *g_dialogs : realDialogs()).inputBox(prompt, title, defaultText);
}

}  // namespace ui
