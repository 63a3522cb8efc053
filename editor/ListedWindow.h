#pragma once

#include "editor/EditorWindow.h"
#include "editor/FindController.h"
#include "platform/DialogScript.h"
#include "platform/EntryList.h"

#include <string>

namespace editor {

// The part of the abstract window and of the find box's view that every toolkit's window does
// the same way: through its three list controls and its one kind of message box.
class ListedWindow : public EditorWindow, protected FindView {
  public:
    virtual platform::TListControl& ListControl(ListId list) const = 0;
    // Shows a box modally, unless a DialogScript answers it.
    virtual platform::BoxAnswer ShowBox(const platform::ShownBox& box) = 0;
    virtual std::string ApplicationTitle() const = 0; // UTF-8

    void ShowMessage(const std::string& text) override {
        ShowBox(platform::ConfirmationBox(ApplicationTitle(), text));
    }
    bool AskYesNo(const std::string& question) override {
        return ShowBox(platform::QuestionBox(ApplicationTitle(), question)) ==
               platform::BoxAnswer::Yes;
    }
    void ShowError(const std::string& message) override {
        ShowBox(platform::ErrorBox(ApplicationTitle(), message));
    }

    platform::TStrings& List(ListId list) override { return ListControl(list).Entries(); }
    int SelectedPosition(ListId list) const override {
        return ListControl(list).SelectedPosition();
    }
    void SelectFirst(ListId list) override { ListControl(list).SelectPosition(0); }
    void SelectPosition(ListId list, int position) override {
        ListControl(list).SelectPosition(position);
    }
    void MarkSlot(int position, const std::string& tip) override {
        ListControl(ListId::Slots).SetMark(position, tip);
    }
    void UnmarkSlot(int position) override { ListControl(ListId::Slots).ClearMark(position); }

  protected:
    const platform::TEntryList& ItemEntries() const override {
        return ListControl(ListId::Items).Entries();
    }
    int SelectedEntry() const override { return ListControl(ListId::Items).SelectedPosition(); }
    void SelectEntry(int position) override { ListControl(ListId::Items).SelectPosition(position); }
};

} // namespace editor
