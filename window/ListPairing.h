// window/ListPairing.h: the sequence and modulus lists select as one: a
// selection made in either shows in both, member by member (the modulus
// list has no entry for a typed start whose modulus overflows).
#pragma once

#include <cstdint>

#include <QObject>

class QAbstractItemView;
class QItemSelection;

namespace orbitula {

class TSequenceStore;

class TListPairing : public QObject {
    Q_OBJECT

public:
    TListPairing(QAbstractItemView& sequence, QAbstractItemView& moduli, const TSequenceStore& store, QObject* parent);

    /// The member a row of the modulus list belongs to, and back (-1: none).
    std::int64_t MemberOfModulusRow(int row) const;
    int ModulusRowOf(std::int64_t member) const;

private:
    void Mirror(QAbstractItemView& from, QAbstractItemView& to, bool toModuli);

    QAbstractItemView& m_sequence;
    QAbstractItemView& m_moduli;
    const TSequenceStore& m_store;
    bool m_mirroring = false;
};

}  // namespace orbitula
