#pragma once

#include "forms/Controls.h"

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace tav {

class FormWindow;

// Binds one control to its widget. refresh() mirrors the control into the
// widget without echoing it back; the user's own events on the widget go to
// the control. Subclasses make the widget and mirror their kind's contents.
class ControlBinding : public QObject, public ControlView {
    Q_OBJECT

public:
    ControlBinding(Control& control, FormWindow& window, QWidget* widget);
    ~ControlBinding() override;

    QWidget* widget() const { return m_widget; }
    // Stops mirroring and forwarding; the control may be destroyed afterwards.
    void detach();

    // Visibility, enabled state, tool tip and the control's own accessible
    // name (a screen reader hears it change), then the kind's contents.
    void refresh() final;

protected:
    virtual void refreshContents() = 0;

    // Null once detached.
    Control* control() const { return m_control; }
    FormWindow& window() const { return m_window; }

    // Runs a user's event against the form (see QtUi::handle).
    void handle(const std::function<void()>& event);
    // Moves the form's focus here, as the user's click or key would; false when
    // a focus handler sent it elsewhere or the form went away.
    bool takeFocus();
    // Reports the focus entering the widget, and clicks and keys in a text box
    // that answers them, from this object too.
    void watch(QObject* object);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool forwardToTextBox(QEvent* event);

    Control* m_control;
    FormWindow& m_window;
    QWidget* m_widget;
    // The control's own accessible name as last given to the widget.
    QString m_accessibleName;
};

} // namespace tav
