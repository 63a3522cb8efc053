// An ordered list of texts.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform {

// An ordered list of texts with these list rules: an index outside 0 to
// Count() - 1 raises EListError; Put at Count() appends.
class TStrings {
  public:
    virtual ~TStrings() = default;
    virtual int Count() const = 0;
    // The text at index, without a copy; the same index rule as Get.
    virtual const std::string& Item(int index) const = 0;
    std::string Get(int index) const { return Item(index); }
    // Taken by value: a text given as a temporary is moved in, not copied.
    virtual void Put(int index, std::string text) = 0;
    virtual void Clear() = 0;

    // The bulk form, which a list on screen can do in slices.
    virtual void Assign(const std::vector<std::string>& texts);
    // The same, taking the texts over without a copy.
    virtual void Take(std::vector<std::string>&& texts) { Assign(texts); }
    // Room for `count` texts before they are put one by one: growing moves every text held.
    virtual void Reserve(size_t count) { (void)count; }

  protected:
    void CheckGet(int index) const;
    void CheckPut(int index) const;
};

class TStringList : public TStrings {
  public:
    TStringList() = default;
    explicit TStringList(std::vector<std::string> texts) : Texts(std::move(texts)) {}
    int Count() const override { return static_cast<int>(Texts.size()); }
    const std::string& Item(int index) const override;
    void Put(int index, std::string text) override;
    void Clear() override { Texts.clear(); }
    void Assign(const std::vector<std::string>& texts) override { Texts = texts; }
    void Take(std::vector<std::string>&& texts) override { Texts = std::move(texts); }
    void Reserve(size_t count) override { Texts.reserve(count); }

  protected:
    std::vector<std::string> Texts;
};

} // namespace platform
