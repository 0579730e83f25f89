/*
 * Turns a layout document into a view tree in two passes. The first walks the JSON depth first,
 * makes each view, applies its frame and properties, and notes the outlets and actions it meets.
 * The second compares those notes with the Binder in both directions and runs the assignments only
 * after the last check has passed. Problems with single values arrive as ValueError and leave as
 * ResourceError with the view's path added. The loading functions differ only in where the
 * document comes from and end in buildLayout.
 */
#include "platform/ui/Layout.h"

#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/JsonFile.h"
#include "platform/foundation/ResourceError.h"
#include "platform/ui/Binder.h"
#include "platform/ui/Control.h"
#include "platform/ui/LayoutClasses.h"
#include "platform/ui/LayoutValues.h"
#include "platform/ui/NavigationBar.h"

namespace ui {

namespace {

using Json = nlohmann::json;

// Serves one document: the notes and used names gather in its members during document(), and
// bind() reads them, so document() must run first. Paths are passed down the recursion rather than
// stored, and each note keeps its own for errors found later in bind().
class Builder {
public:
    explicit Builder(std::string file) : file_(std::move(file)) {}

    std::shared_ptr<View> document(const Json& doc)
    {
        if (!doc.is_object()) fail("", "a layout file is an object {\"view\": {...}}");
        // Unknown keys are refused rather than skipped, so a misspelt one is reported. "comment"
        // is let through and ignored, here and in views and navigation items, as JSON has no
        // comment syntax.
        for (const auto& [key, value] : doc.items())
            if (key != "view" && key != "comment") fail("/" + key, "unknown key \"" + key + "\" (a layout file has \"view\")");
        if (!doc.contains("view")) fail("", "no \"view\"");
        return build(doc.at("view"), "/view", true);
    }

    // Checks first and acts last. Each outlet's assignment is prepared as a step and put by, so a
    // mismatch in the last outlet or action throws before the first step has run.
    void bind(Binder& binder)
    {
        std::vector<std::function<void()>> steps;
        std::set<std::string> present;
        for (const auto& found : outlets_) {
            present.insert(found.name);
            auto entry = binder.outlets().find(found.name);
            if (entry == binder.outlets().end()) fail(found.path, "outlet \"" + found.name + "\" is not taken by the controller");
            // An empty step means that the target's class does not fit; it has to be caught here,
            // as calling an empty std::function would throw.
            auto step = entry->second.prepare(found.target);
            if (!step)
                fail(found.path, "outlet \"" + found.name + "\" is a " + found.target.className +
                                     ", which does not fit the controller's outlet of that name");
            steps.push_back(std::move(step));
        }
        // The reverse check: an outlet the controller expects but the file lacks has no place in
        // the file, so the path is empty.
        for (const auto& [name, outlet] : binder.outlets())
            if (!present.count(name)) fail("", "outlet \"" + name + "\" is missing: no view of the file has it");
        // Several controls may send the same action, so names are gathered in a set and repeats
        // are fine, unlike outlet names, which must be unique.
        std::set<std::string> sent;
        for (const auto& found : actions_) {
            sent.insert(found.name);
            if (!binder.actions().count(found.name)) fail(found.path, "action \"" + found.name + "\" is not bound by the controller");
        }
        for (const auto& [name, action] : binder.actions())
            if (!sent.count(name)) fail("", "action \"" + name + "\" is bound by the controller but no control of the file sends it");

        // Outlets are assigned before actions are attached. at() finds every name here because the
        // loop over actions_ has already looked each one up.
        for (auto& step : steps) step();
        for (const auto& found : actions_) found.control->addAction(binder.actions().at(found.name));
    }

private:
    // A view or a navigation item that has an outlet name; the target carries one of the two
    // pointers and null for the other.
    struct FoundOutlet {
        std::string name;
        OutletTarget target;
        std::string path;
    };
    struct FoundAction {
        std::string name;
        std::shared_ptr<Control> control;
        std::string path;
    };

    [[noreturn]] void fail(const std::string& path, const std::string& problem) const
    {
        throw fnd::ResourceError(file_, path, problem);
    }

    // Views and navigation items share the one set names_, so a bar and its own item cannot have
    // the same outlet name.
    std::string outletName(const Json& value, const std::string& path)
    {
        if (!value.is_string() || value.get<std::string>().empty()) fail(path, "an outlet name is a non-empty string");
        const std::string name = value.get<std::string>();
        if (!names_.insert(name).second) fail(path, "outlet \"" + name + "\" appears twice in the file");
        return name;
    }

    // Makes one view and, through recursion, everything below it. Keys are checked before the view
    // is made, and the view notes its outlet and action before its children do, so the notes
    // follow the file from parent to child.
    std::shared_ptr<View> build(const Json& object, const std::string& path, bool isRoot)
    {
        if (!object.is_object()) fail(path, "a view is an object with a \"class\"");
        if (!object.contains("class") || !object.at("class").is_string()) fail(path, "a view needs a \"class\" string");
        const std::string className = object.at("class").get<std::string>();
        const layout::ClassInfo* info = layout::findClass(className);
        if (!info) fail(path, "unknown class \"" + className + "\" (the classes are " + layout::classNames() + ")");
        if (className == "Window" && !isRoot) fail(path, "a Window can only be the root view");

        // The permitted keys are the common ones plus those in the property tables of the class
        // and its bases, so a new property needs only its table entry. "action" passes here for
        // every class and is refused further down for one that is not a control.
        std::set<std::string> known = {"class", "frame", "outlet", "action", "subviews", "comment"};
        for (const auto* table : info->properties)
            for (const auto& p : *table) known.insert(p.key);
        if (className == "NavigationBar") known.insert("item");
        for (const auto& [key, value] : object.items())
            if (!known.count(key)) fail(path, "property \"" + key + "\" does not apply to a " + className);

        auto view = info->make();
        // The frame is set before the other properties, so they are applied to a view that already
        // has its size. Only the root may leave it out and keep the frame it was made with.
        if (object.contains("frame")) {
            try {
                view->setFrame(layout::rect(object.at("frame")));
            } catch (const layout::ValueError& e) {
                fail(path, std::string("property \"frame\": ") + e.what());
            }
        } else if (!isRoot) {
            fail(path, "a view needs a \"frame\"");
        }
        // Walks the tables, not the JSON, so properties are applied in table order, base class
        // first, whatever their order in the file.
        for (const auto* table : info->properties)
            for (const auto& p : *table) {
                if (!object.contains(p.key)) continue;
                try {
                    p.apply(*view, object.at(p.key));
                } catch (const layout::ValueError& e) {
                    fail(path, std::string("property \"") + p.key + "\": " + e.what());
                }
            }

        if (object.contains("outlet")) {
            const std::string name = outletName(object.at("outlet"), path);
            view->setOutletName(name);
            outlets_.push_back({name, {view, nullptr, className}, path});
        }
        if (object.contains("action")) {
            // This check is what permits the static cast below: isControl is passed on from the
            // base class's description, so a class that has it derives from Control.
            if (!info->isControl) fail(path, "an \"action\" applies only to controls (Control, Button), not to a " + className);
            const Json& action = object.at("action");
            if (!action.is_string() || action.get<std::string>().empty()) fail(path, "an action name is a non-empty string");
            actions_.push_back({action.get<std::string>(), std::static_pointer_cast<Control>(view), path});
        }
        // The cast holds because the key check above lets "item" through only for the class
        // NavigationBar.
        if (object.contains("item")) navigationItem(static_cast<NavigationBar&>(*view), object.at("item"), path + "/item");

        if (object.contains("subviews")) {
            const Json& subviews = object.at("subviews");
            if (!subviews.is_array()) fail(path, "\"subviews\" is an array of views");
            // The index becomes part of the path: the root's third subview is "/view/subviews/2"
            // and that view's first child "/view/subviews/2/subviews/0". Children are added in
            // array order.
            for (std::size_t i = 0; i < subviews.size(); ++i)
                view->addSubview(build(subviews[i], path + "/subviews/" + std::to_string(i), false));
        }
        return view;
    }

    // Reads the item completely before pushing it, so the bar receives it with its title set. The
    // bar and a noted outlet share the same object.
    void navigationItem(NavigationBar& bar, const Json& object, const std::string& path)
    {
        if (!object.is_object()) fail(path, "a navigation item is an object with a \"title\"");
        auto item = std::make_shared<NavigationItem>();
        for (const auto& [key, value] : object.items()) {
            if (key == "title") {
                try {
                    item->setTitle(layout::text(value));
                } catch (const layout::ValueError& e) {
                    fail(path, std::string("property \"title\": ") + e.what());
                }
            } else if (key == "outlet") {
                outlets_.push_back({outletName(value, path), {nullptr, item, "NavigationItem"}, path});
            } else if (key != "comment") {
                fail(path, "property \"" + key + "\" does not apply to a NavigationItem");
            }
        }
        bar.pushNavigationItem(item);
    }

    std::string file_;
    std::vector<FoundOutlet> outlets_;
    std::vector<FoundAction> actions_;
    std::set<std::string> names_;
};

} // namespace

// Binding waits until the whole tree exists, since an outlet or action may sit in its last view.
// If either pass throws, the tree is not returned.
std::shared_ptr<View> buildLayout(const Json& document, const std::string& file, Binder& binder)
{
    Builder builder(file);
    auto root = builder.document(document);
    builder.bind(binder);
    return root;
}

std::shared_ptr<View> loadLayoutFile(const std::filesystem::path& file, Binder& binder)
{
    return buildLayout(fnd::readJsonFile(file), file.string(), binder);
}

std::shared_ptr<View> loadLayout(std::string_view name, Binder& binder)
{
    auto path = fnd::Bundle::main().pathForResource(name, "json");
    // No path was found, so the error names the file that was looked for, such as "main.json" for
    // the name "main".
    if (!path) throw fnd::ResourceError(std::string(name) + ".json", "", "no such layout file in the resources");
    return loadLayoutFile(*path, binder);
}

} // namespace ui
