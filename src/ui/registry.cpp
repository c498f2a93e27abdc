/*
 * Keeps one registry of named window factories and of the windows now open. The first Show of a
 * name creates, adopts and loads the window, and the window is dropped from the open set when it
 * sends closing.
 */
#include "ui/registry.h"

#include "ui/form.h"
#include "ui/mdiframe.h"

#include <QMdiSubWindow>

namespace ui {

Registry& Registry::instance()
{
    static Registry registry;
    return registry;
}

void Registry::setFrame(MdiFrame* frame) { frame_ = frame; }

MdiFrame* Registry::frame() const { return frame_; }

void Registry::registerFactory(const QString& name, Factory factory) { factories_.insert(name, std::move(factory)); }

Form* Registry::find(const QString& name) const
{
    const auto it = open_.constFind(name);
    return it == open_.constEnd() ? nullptr : it->data();
}

Form* Registry::Show(const QString& name)
{
    // An open window is brought back to its normal state from minimised or maximised and
    // activated; it is not loaded again.
    if (Form* open = find(name)) {
        if (QMdiSubWindow* sw = open->subWindow()) {
            sw->showNormal();
            frame_->activate(sw);
        }
        return open;
    }
    const auto factory = factories_.constFind(name);
    // A misspelt name would otherwise show nothing, silently.
    Q_ASSERT_X(factory != factories_.constEnd(), "Registry::Show", qPrintable(name));
    // In release builds, an unknown name, or no frame yet, returns null without creating anything.
    if (factory == factories_.constEnd() || !frame_)
        return nullptr;
    Form* form = (*factory)();
    form->setObjectName(name);
    QMdiSubWindow* sw = frame_->adopt(form);
    // Inserted before Form_Load, so a find made during the load already sees this window.
    open_.insert(name, form);
    QObject::connect(form, &Form::closing, form, [this](Form* f) { forget(f); });
    form->Form_Load();
    sw->show();
    frame_->activate(sw);
    form->focusFirst();
    return form;
}

void Registry::Unload(const QString& name)
{
    if (Form* form = find(name))
        form->Unload();
}

void Registry::forget(Form* form)
{
    for (auto it = open_.begin(); it != open_.end();) {
        // Also drops entries whose window was destroyed without closing, which the QPointer has
        // nulled.
        if (it->data() == form || it->isNull())
            it = open_.erase(it);
        else
            ++it;
    }
}

}  // namespace ui
