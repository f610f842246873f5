/*
 * Loads effect prototypes and finds them by path. Load fills the shape list first, because the
 * effects are read against it, then passes each effect tree to AddEffect, which alternates with
 * AddEmitter down the tree and indexes what it meets. Only the root list owns trees; the two maps
 * hold plain pointers into them, so their entries must be gone before a tree is deleted.
 */
#include "particles/EffectsLibrary.h"
#include "particles/Effect.h"
#include "particles/Emitter.h"
#include "particles/XMLLoader.h"

#include <algorithm>
#include <unordered_set>

namespace Pfx {

EffectsLibrary::~EffectsLibrary() { ClearAll(); }

bool EffectsLibrary::Load(const std::string& fileName, bool compile)
{
    std::unique_ptr<XMLLoader> loader(CreateLoader());
    if (!loader || !loader->Open(fileName))
        return false;
    AnimImage* shape = CreateImage();
    // AddSprite keeps or deletes the filled shape, so it must not be touched after that call. A
    // shape that fails to load does not stop the rest.
    while (shape && loader->GetNextShape(shape)) {
        AddSprite(shape);
        shape = CreateImage();
    }
    delete shape; // the last one stays empty
    while (Effect* effect = loader->GetNextEffect(mShapes)) {
        if (compile)
            effect->CompileCurves();
        AddEffect(effect);
    }
    mFilename = fileName;
    return true;
}

Effect* EffectsLibrary::GetEffect(const std::string& path) const
{
    auto it = mEffects.find(path);
    return it == mEffects.end() ? nullptr : it->second;
}

Emitter* EffectsLibrary::GetEmitter(const std::string& path) const
{
    auto it = mEmitters.find(path);
    return it == mEmitters.end() ? nullptr : it->second;
}

bool EffectsLibrary::AddSprite(AnimImage* shape)
{
    if (shape->mName.empty()) {
        const std::string& file = shape->mFilename;
        size_t slash = file.rfind('/');
        // Only the part after the last slash is kept: "fx/star.png" becomes "star.png".
        shape->mName = slash == std::string::npos ? file : file.substr(slash + 1);
    }
    if (!shape->Load(shape->GetFilename())) {
        delete shape;
        return false;
    }
    mShapes.emplace_back(shape);
    return true;
}

namespace {
void CollectTree(Effect* effect, std::unordered_set<const void*>& out)
{
    out.insert(effect);
    for (Entity* child = effect->FirstChild(); child; child = child->NextSibling()) {
        auto* emitter = static_cast<Emitter*>(child);
        out.insert(emitter);
        for (Effect* sub : emitter->mSubEffects)
            CollectTree(sub, out);
    }
}
} // namespace

void EffectsLibrary::DeleteTree(Effect* root)
{
    std::unordered_set<const void*> members;
    CollectTree(root, members);
    // Entries are matched by address, not by path, since a path may already lead to a prototype of
    // another tree. The addresses are collected beforehand because destroying the tree empties the
    // lists that lead to them.
    std::erase_if(mEffects, [&](const auto& entry) { return members.count(entry.second) != 0; });
    std::erase_if(mEmitters, [&](const auto& entry) { return members.count(entry.second) != 0; });
    std::erase(mRoots, root);
    root->Destroy(true);
    delete root;
}

void EffectsLibrary::AddEffect(Effect* effect)
{
    auto it = mEffects.find(effect->mPath);
    if (it != mEffects.end() && it->second != effect) {
        Effect* old = it->second;
        if (std::find(mRoots.begin(), mRoots.end(), old) != mRoots.end())
            DeleteTree(old);
        // Any other older prototype stays in its tree and is only unindexed.
    }
    mEffects[effect->mPath] = effect;
    // A sub-effect is deleted by its emitter, so it must not become a root. The search keeps an
    // effect added twice from being deleted twice.
    if (!effect->mParentEmitter && std::find(mRoots.begin(), mRoots.end(), effect) == mRoots.end())
        mRoots.push_back(effect);
    for (Entity* child = effect->FirstChild(); child; child = child->NextSibling())
        AddEmitter(static_cast<Emitter*>(child));
}

void EffectsLibrary::AddEmitter(Emitter* emitter)
{
    // An older emitter under the same path (two emitters of one effect with
    // the same name) stays owned by its effect; the newer one is found.
    mEmitters[emitter->mPath] = emitter;
    for (Effect* sub : emitter->mSubEffects)
        AddEffect(sub);
}

void EffectsLibrary::ClearAll()
{
    mFilename.clear();
    mEffects.clear();
    mEmitters.clear();
    for (Effect* root : mRoots) {
        root->Destroy(true);
        delete root;
    }
    mRoots.clear();
    mShapes.clear();
}

} // namespace Pfx
