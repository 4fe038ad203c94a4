/*
 * Loads a table and answers lookups on it. Init makes a parser that calls OnDataLoaded before its
 * constructor returns; that step stores the rows, builds both indexes, runs the hooks and reports
 * to ConfigMgr. The indexes hold pointers into m_voList, so the list must not grow, shrink or be
 * reordered once they are built.
 */
#pragma once
// A table model: one process-wide instance per model class M holding the rows of type V in
// document order, indexed by id (a later row with the same id wins) and, for tables that ask
// for it, by text key.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/Exceptions.h"
#include "framework/config/ConfigMgr.h"
#include "framework/config/IVOModel.h"
#include "framework/config/JsonConfigParser.h"
#include "framework/log/LogUtil.h"
#include "framework/module/InstanceSlot.h"
#include "resources/ResMgr.h"

namespace Quillon {

template <class M, class V> class BaseVOModel : public IVOModel {
public:
    static M& Instance() {
        auto& slot = InstanceSlot<M>::current;
        if (!slot) slot = std::make_unique<M>();
        return *slot;
    }

    void Init() override {
        LogUtil::LogFormat("[Config]Parse: {0} - {1}", VOName(), DescName());
        m_assetPath = ConfigMgr::ConfigAssetPath();
        // A local parser is enough, and capturing this is fine, because the callback runs inside
        // the constructor.
        JsonConfigParser parser(m_assetPath, VOName(), [this](JsonConfigParser& p) { OnDataLoaded(p); });
    }

    // Uses the path that Init stored, so Init has to come first.
    void ReleaseAsset() override { ResMgr::Instance().Unload(m_assetPath); }

    void Dispose() override {
        // Runs while the rows and indexes are still there, so an override can use them.
        CustomDispose();
        m_voList.clear();
        m_voList.shrink_to_fit();
        m_idDict.clear();
        m_stringKeyDict.clear();
        // An M that is not the one in the slot leaves the slot alone.
        if (InstanceSlot<M>::current.get() == this) InstanceSlot<M>::Retire();
    }

    virtual std::string DescName() const = 0;
    virtual std::string FileName() const = 0;
    virtual std::string VOName() const = 0;
    virtual bool HasKeyIndex() const { return false; }
    virtual V MakeVO() const { return V{}; }
    virtual void InitVOStatic() {}
    virtual void CustomFormatData() {}
    virtual void CustomDispose() {}

    int GetCount() const { return static_cast<int>(m_voList.size()); }
    const std::vector<V>& GetList() const { return m_voList; }
    bool HasIndex(int index) const { return index >= 0 && index < GetCount(); }
    bool HasId(std::int32_t id) const { return m_idDict.contains(id); }
    bool HasKey(const std::string& key) const { return m_stringKeyDict.contains(key); }
    // Gives nullptr for an index out of range. Pointers from this and from GetVO dangle after
    // Dispose or another load.
    const V* GetVOByIndex(int index) const {
        return HasIndex(index) ? &m_voList[static_cast<std::size_t>(index)] : nullptr;
    }
    const V* GetVO(std::int32_t id) const {
        auto it = m_idDict.find(id);
        return it == m_idDict.end() ? nullptr : it->second;
    }
    const V* GetVO(const std::string& key) const {
        auto it = m_stringKeyDict.find(key);
        return it == m_stringKeyDict.end() ? nullptr : it->second;
    }
    // Unlike the GetVO lookups, this throws when the table is empty, as a reference cannot stand
    // for "none".
    const V& GetFirstVO() const {
        if (m_voList.empty()) throw InvalidOperationException("Sequence contains no elements");
        return m_voList.front();
    }
    const V& GetLastVO() const {
        if (m_voList.empty()) throw InvalidOperationException("Sequence contains no elements");
        return m_voList.back();
    }

protected:
    void OnDataLoaded(JsonConfigParser& parser) {
        // Replacing the list invalidates the pointers in both maps, so they are cleared before
        // being filled again.
        m_voList = parser.ParseConfig<V>([this] { return MakeVO(); });
        m_idDict.clear();
        m_stringKeyDict.clear();
        for (std::size_t i = 0; i < m_voList.size(); ++i) {
            V& vo = m_voList[i];
            // The position replaces an index read from the row. With ids 5, 7, 5 the rows get 0,
            // 1, 2; GetVO(5) finds row 2, while GetVOByIndex(0) still gives the first.
            vo.index = static_cast<std::int32_t>(i);
            m_idDict[vo.id] = &vo;
            // Rows with an empty key are left out, and without HasKeyIndex the map stays empty, so
            // key lookups find nothing.
            if (HasKeyIndex() && !vo.key.empty()) m_stringKeyDict[vo.key] = &vo;
        }
        LogUtil::LogFormat("[Config]Parse Complete: {0} - {1}, Data Count: {2}", VOName(), DescName(),
                           GetCount());
        // Both hooks see finished indexes. They may edit other fields in place, but a changed id
        // or key would no longer match its index entry. They run before the report below because
        // the last table's report sets off the completion step.
        InitVOStatic();
        CustomFormatData();
        ConfigMgr::Instance().OnOnceConfigComplete();
    }

    std::string m_assetPath;
    std::vector<V> m_voList;
    std::unordered_map<std::int32_t, const V*> m_idDict;
    std::unordered_map<std::string, const V*> m_stringKeyDict;
};

} // namespace Quillon
