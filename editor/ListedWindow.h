#pragma once

#include "editor/EditorWindow.h"
#include "editor/FindController.h"
#include "platform/EntryList.h"

namespace editor {

// The part of the abstract window and of the find box's view that every toolkit's window does
// the same way: through its three list controls.
class ListedWindow : public EditorWindow, protected FindView {
  public:
    virtual platform::TListControl& ListControl(ListId list) const = 0;

    platform::TStrings& List(ListId list) override { return ListControl(list).Entries(); }
    int SelectedPosition(ListId list) const override {
        return ListControl(list).SelectedPosition();
    }
    void SelectFirst(ListId list) override { ListControl(list).SelectPosition(0); }

  protected:
    const platform::TEntryList& ItemEntries() const override {
        return ListControl(ListId::Items).Entries();
    }
    int SelectedEntry() const override { return ListControl(ListId::Items).SelectedPosition(); }
    void SelectEntry(int position) override { ListControl(ListId::Items).SelectPosition(position); }
};

} // namespace editor
