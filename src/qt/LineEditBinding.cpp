/*
 * Binds a Qt line edit to a TextBox model. The constructor sizes the edit once from the box's
 * maximum length; refreshContents copies the model's limit, lock, grey and marked state and text
 * into the widget; textEdited passes each edit to the form and then shows whatever text the form
 * kept. m_grey and m_marked remember what was last applied, so the palette and style sheet change
 * only when the model's state does.
 */
#include "qt/LineEditBinding.h"

#include "qt/FormWindow.h"
#include "qt/QtText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPalette>

#include <algorithm>

namespace tav {
namespace {

    // Room for the longest text plus a little air; answer boxes stay narrow.
    int boxWidth(const QLineEdit& edit, int maxLength)
    {
        const QFontMetrics metrics(edit.font());
        // Below three characters the box is three digits wide, so a tiny answer box stays easy to
        // click. Otherwise it is maxLength + 1 X's wide: a limit of 8 gives nine X's plus 12
        // pixels.
        if (maxLength < 3)
            return metrics.horizontalAdvance(QStringLiteral("000")) + 12;
        return metrics.horizontalAdvance(QString(maxLength + 1, QLatin1Char('X'))) + 12;
    }

} // namespace

LineEditBinding::LineEditBinding(TextBox& box, FormWindow& window)
    : ControlBinding(box, window, new QLineEdit(&window))
    , m_edit(static_cast<QLineEdit*>(widget()))
{
    // A limit of zero or less leaves the width to the layout.
    if (box.maxLength() > 0)
        m_edit->setFixedWidth(boxWidth(*m_edit, box.maxLength()));
    if (box.maxLength() == 1)
        m_edit->setAlignment(Qt::AlignCenter);
    connect(m_edit, &QLineEdit::textEdited, this, &LineEditBinding::textEdited);
}

void LineEditBinding::refreshContents()
{
    const TextBox& model = box();
    m_edit->setMaxLength(model.maxLength() > 0 ? model.maxLength() : 32767);
    m_edit->setReadOnly(model.locked());
    if (model.grey() != m_grey) {
        m_grey = model.grey();
        QPalette palette = m_edit->palette();
        const QPalette standard = QApplication::palette(m_edit);
        // A grey box takes the window colour as its background; the comparison above spares
        // rebuilding the palette on every refresh.
        palette.setColor(QPalette::Base, standard.color(m_grey ? QPalette::Window : QPalette::Base));
        m_edit->setPalette(palette);
    }
    if (model.marked() != m_marked) {
        m_marked = model.marked();
        m_edit->setStyleSheet(
            m_marked ? QStringLiteral("QLineEdit { border: 2px solid #d00000; }") : QString());
        m_edit->setAccessibleDescription(m_marked
                ? QStringLiteral("Differs from the first keying: key it again from the sheet")
                : QString());
    }
    const QString shown = toQString(model.text());
    // Setting the text only when it differs leaves the cursor and selection alone.
    if (m_edit->text() != shown)
        m_edit->setText(shown);
}

void LineEditBinding::textEdited(const QString& typed)
{
    // Read before the form handles the edit, because setText below moves the cursor to the end.
    const int cursor = m_edit->cursorPosition();
    handle([this, &typed] {
        // Keys reach only the box that has the focus.
        if (!takeFocus())
            return;
        TextBox& model = box();
        model.form().editText(model, toCp1252(typed));
    });
    // With no control left after the handler, the widget is not touched.
    if (!control())
        return;
    // The form has the last word: it may have refused, changed or cleared the text.
    const QString shown = toQString(box().text());
    if (m_edit->text() != shown)
        m_edit->setText(shown);
    // The cursor moves back by the characters the form dropped: with "12x3" typed, the cursor at 3
    // and "123" kept, it lands at 2, after "12". Clamping keeps it inside the text, so a cleared
    // box puts it at 0.
    const int dropped = std::max(0, static_cast<int>(typed.size() - shown.size()));
    m_edit->setCursorPosition(std::clamp(cursor - dropped, 0, static_cast<int>(shown.size())));
}

} // namespace tav
