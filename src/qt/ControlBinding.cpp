/*
 * Ties one control to its widget in both directions. The constructor makes this binding the
 * control's view and filters the widget's events. refresh copies the control's state into the
 * widget. The event filter turns focus changes, clicks and keys into form events, which run
 * through the window's QtUi. Once detach has cleared the control pointer, refresh, handle,
 * takeFocus and the filter do nothing, so the control may go before the binding.
 */
#include "qt/ControlBinding.h"

#include "qt/FormWindow.h"
#include "qt/QtText.h"
#include "qt/QtUi.h"
#include "runtime/Program.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

#include <optional>

namespace tav {

ControlBinding::ControlBinding(Control& control, FormWindow& window, QWidget* widget)
    : m_control(&control)
    , m_window(window)
    , m_widget(widget)
{
    m_widget->setObjectName(QString::fromStdString(control.name()));
    // From here on the control reports its changes to this binding; detach undoes this.
    control.setView(this);
    watch(m_widget);
}

ControlBinding::~ControlBinding()
{
    detach();
}

void ControlBinding::detach()
{
    if (m_control)
        m_control->setView(nullptr);
    m_control = nullptr;
}

void ControlBinding::refresh()
{
    if (!m_control)
        return;
    m_widget->setVisible(m_control->visible());
    m_widget->setEnabled(m_control->enabled());
    m_widget->setToolTip(toQString(m_control->toolTip()));
    // A name the window gave the widget (a box named after its label) stays
    // until the control names it itself.
    const QString name = toQString(m_control->accessibleName());
    // Only a changed name is set and announced, so repeated refreshes send no NameChanged event.
    // An empty control name equals the initial empty m_accessibleName, so a name the window gave
    // stays untouched.
    if (name != m_accessibleName) {
        m_accessibleName = name;
        m_widget->setAccessibleName(name);
        QAccessibleEvent changed(m_widget, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
    // The subclass mirrors its kind's contents last, after the state every kind shares.
    refreshContents();
}

void ControlBinding::handle(const std::function<void()>& event)
{
    if (m_control)
        m_window.ui().handle(m_control->form().program(), event);
}

bool ControlBinding::takeFocus()
{
    if (!m_control)
        return false;
    Form& form = m_control->form();
    form.setFocus(*m_control);
    // setFocus can run handlers that move the focus, end the program or detach this binding, so
    // all three are checked afterwards.
    return m_control && !form.program().ended() && form.focused() == m_control;
}

void ControlBinding::watch(QObject* object)
{
    object->installEventFilter(this);
}

bool ControlBinding::eventFilter(QObject* watched, QEvent* event)
{
    // Events that arrive while QtUi is already handling one come from the program's own changes to
    // the widget; passing them on would echo them back to the form.
    if (!m_control || m_window.ui().handling())
        return false;
    if (event->type() == QEvent::FocusIn && watched == m_widget) {
        handle([this] { takeFocus(); });
        // A focus handler may have sent the focus on, or closed the form.
        return QApplication::focusWidget() != m_widget;
    }
    return forwardToTextBox(event);
}

bool ControlBinding::forwardToTextBox(QEvent* event)
{
    if (m_control->kind() != ControlKind::TextBox)
        return false;
    auto& box = static_cast<TextBox&>(*m_control);
    if (event->type() == QEvent::MouseButtonPress && box.onClick) {
        handle([&box] { box.form().click(box); });
        return true;
    }
    if (event->type() == QEvent::KeyPress && box.steers) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Down, Up, Return and keypad Enter steer; any other key falls through to the onKeyDown
        // case below.
        const std::optional<SpecialKey> special = key == Qt::Key_Down ? SpecialKey::Down
            : key == Qt::Key_Up                                       ? SpecialKey::Up
            : key == Qt::Key_Return || key == Qt::Key_Enter           ? std::optional(SpecialKey::Enter)
                                                                      : std::nullopt;
        if (special) {
            handle([&box, special] { box.form().pressKey(*special); });
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && box.onKeyDown) {
        // Any key, whatever it is: the box answers keys, not characters.
        handle([&box] {
            // The box takes the form's focus before the key is typed, so the key reaches it.
            box.form().setFocus(box);
            box.form().typeKey(std::nullopt);
        });
        return true;
    }
    // Events not consumed here go on to the widget as usual.
    return false;
}

} // namespace tav
