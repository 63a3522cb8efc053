// An ordered list of texts.
#pragma once

#include <string>
#include <vector>

namespace platform {

// An ordered list of texts with these list rules: an index outside 0 to
// Count() - 1 raises EListError; Put at Count() appends.
class TStrings {
  public:
    virtual ~TStrings() = default;
    virtual int Count() const = 0;
    virtual std::string Get(int index) const = 0;
    virtual void Put(int index, const std::string& text) = 0;
    virtual void Clear() = 0;

    // The bulk form, which a list on screen can do in slices.
    virtual void Assign(const std::vector<std::string>& texts);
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
    std::string Get(int index) const override;
    void Put(int index, const std::string& text) override;
    void Clear() override { Texts.clear(); }
    void Assign(const std::vector<std::string>& texts) override { Texts = texts; }
    void Reserve(size_t count) override { Texts.reserve(count); }

  protected:
    std::vector<std::string> Texts;
};

} // namespace platform
