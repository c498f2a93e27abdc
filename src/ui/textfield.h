#pragma once

#include <QList>
#include <QPointer>
#include <QTextEdit>

#include <initializer_list>

namespace ui {

// A multi-line plain text field: long lines wrap, Tab leaves it, Insert switches to overwriting
// and back, and Alt with a character is an access key, never typing. Buttons may lie over its
// lower part; moving the caret with the keys keeps its line clear of them.
class TextField : public QTextEdit {
    Q_OBJECT
public:
    explicit TextField(QWidget* parent = nullptr);

    // Read-only, while the caret still moves and selects for reading.
    void setLocked(bool on);

    // Controls of the same window that lie over the field's lower part.
    void keepClearOf(std::initializer_list<QWidget*> covers);
    // Replaces the whole text; room below the last line lets the reader scroll it clear of the
    // controls that lie over the field.
    void writeText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The highest top of the covering controls, in the parent's pixels; -1 without any.
    int coveredFrom() const;
    void keepCaretClear();

    QList<QPointer<QWidget>> covers_;
};

}  // namespace ui
