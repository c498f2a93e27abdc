#pragma once

#include <QHash>
#include <QPointer>
#include <QString>

#include <functional>

namespace ui {

class Form;
class MdiFrame;

// The program's windows by name. Show creates and loads a window that is not open and only
// brings an open one to the front; Unload destroys it, so the next Show starts afresh.
class Registry {
public:
    using Factory = std::function<Form*()>;

    static Registry& instance();

    // The frame is not the registry's: it forgets a frame that is destroyed.
    void setFrame(MdiFrame* frame);
    MdiFrame* frame() const;
    void registerFactory(const QString& name, Factory factory);
    bool hasFactory(const QString& name) const { return factories_.contains(name); }

    Form* Show(const QString& name);
    void Unload(const QString& name);
    Form* find(const QString& name) const;
    bool isOpen(const QString& name) const { return find(name) != nullptr; }

private:
    void forget(Form* form);

    QPointer<MdiFrame> frame_;
    QHash<QString, Factory> factories_;
    QHash<QString, QPointer<Form>> open_;
};

}  // namespace ui
