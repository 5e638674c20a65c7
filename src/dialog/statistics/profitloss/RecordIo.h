// The ledger's record file primitives: little-endian numbers and counted UTF-16LE strings,
// the product text "code(name)", and the merchandise look-ups of the ledger.
//
// Readers never trust the file: a read that comes up short, or a string whose count runs
// past the end, marks the read as failed (RecordReadFailed) and yields zeros; the loader
// tests the mark after reading and sets a damaged file aside.
#pragma once

#include "afxfile.h"
#include "afxstr.h"

#include <cstdint>

class CAbsCenterManager;
class CMerch;

namespace plrecord {

bool& RecordReadFailed();

void WriteInt32(CFile& File, std::int32_t v);
void WriteByte(CFile& File, std::uint8_t v);
void WriteFloat(CFile& File, float v);
void WriteDouble(CFile& File, double v);
void WriteString(CFile& File, const CString& Str);

std::int32_t ReadInt32(CFile& File);
std::uint8_t ReadByte(CFile& File);
float ReadFloat(CFile& File);
double ReadDouble(CFile& File);
CString ReadString(CFile& File);

// The code part of a product text: before the first "("; without one the whole text
// (bWholeWithoutParen) or nothing.
CString CodeOfProduct(const CString& StrProduct, bool bWholeWithoutParen = true);

// The application document's center manager; null before login.
CAbsCenterManager* Center();
// The merchandise of a code alone; null when unknown or without a center manager.
CMerch* FindMerchByCode(const CString& StrCode);
CMerch* FindMerchByKey(const CString& StrCode, int iMarketId);
// "code(name)" of a merchandise, the name in the interface's characters.
CString ProductText(const CMerch* pMerch);
// The product text read from a file with the merchandise's current name, when its code is known.
CString RebuildProductText(const CString& StrRead);
// trunc((v + fAdd) * 1000) / 1000, toward zero through a 32-bit integer.
double Round3(double v, double fAdd);

}  // namespace plrecord
