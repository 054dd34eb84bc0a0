// A container widget: ordered children (drawn first to last, so the last is on top) and ordered
// controllers. Bindings of the game take children and controllers by index.
//
// Children may be added, moved and removed at any time, also from a click listener: the root
// finishes its hit test before any listener runs, and drawing never changes the tree.
//
// Relations: a child can follow its parent's size changes (kept centred horizontally, or
// stretched to the parent's width and height), so a page designed at 1080 x 1920 fills a wider
// root. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/Controller.h"
#include "ui/Widget.h"

namespace ui {

enum class Relation { None, CenterX, Stretch };

class Component : public Widget {
 public:
  Component() = default;
  // A child that outlives its component (another owner holds it) is left without a parent,
  // never with a pointer to the destroyed one.
  ~Component() override;

  int NumChildren() const { return static_cast<int>(children_.size()); }
  // The child at an index, or null outside 0 .. NumChildren()-1; the reference holds while the
  // children stay as they are (copy it to keep the child).
  const std::shared_ptr<Widget>& GetChildAt(int index) const;
  // The first child with this name, or null.
  std::shared_ptr<Widget> GetChild(const std::string& name) const;
  // The index of a direct child, or -1.
  int GetChildIndex(const Widget& child) const;
  const std::vector<std::shared_ptr<Widget>>& Children() const { return children_; }

  // Adds on top; a child that is already here moves to the top. A widget that has another
  // parent is taken from it first.
  void AddChild(std::shared_ptr<Widget> child);
  // index is clamped to 0 .. NumChildren().
  void AddChildAt(std::shared_ptr<Widget> child, int index);
  // Removes a direct child (the caller keeps it alive if it holds it); false when it is not one.
  bool RemoveChild(const Widget& child);
  void RemoveChildren();
  // Moves a direct child to an index (clamped to the last index).
  void SetChildIndex(const Widget& child, int index);

  void SetRelation(const Widget& child, Relation relation);
  // How far the relations have moved a child since its relation was set (a CenterX child moves by
  // half of each change of this component's width); (0, 0) for a child without one. A caller that
  // moves the child itself adds this to the place it remembered, to follow the layout.
  Vec2 RelationShift(const Widget& child) const;

  int NumControllers() const { return static_cast<int>(controllers_.size()); }
  Controller* GetControllerAt(int index) const;
  Controller* GetController(const std::string& name) const;
  Controller& AddController(std::string name, std::vector<std::string> pageNames);

  // An opaque component takes hits on its own box where no child does (a full-screen page
  // blocks what lies below it). A non-opaque one is hit only through its children.
  bool Opaque() const { return opaque_; }
  void SetOpaque(bool opaque) { opaque_ = opaque; }

  void Draw(Renderer& renderer, const Xform& toWindow, float alpha) const override;
  Widget* HitTest(Vec2 local) override;

 protected:
  void OnSizeChanged() override;
  // Called after a child was added or removed (lists lay out their items here).
  virtual void OnChildrenChanged() {}
  // Draws the component's own look below its children (nothing for a plain component).
  virtual void DrawSelf(Renderer&, const Xform&, float) const {}

 private:
  void Detach(Widget& child);

  std::vector<std::shared_ptr<Widget>> children_;
  std::vector<std::unique_ptr<Controller>> controllers_;
  struct Follow {
    const Widget* child;
    Relation relation;
    Vec2 shift;
  };
  std::vector<Follow> relations_;
  float laidOutWidth_ = 0, laidOutHeight_ = 0;
  bool opaque_ = true;
};

}  // namespace ui
