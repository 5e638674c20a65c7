// The program switch: the same code runs as vexa or as the line-5 program krvnmain, chosen
// once at start (krvnmain's entry sets it before the application starts).
#pragma once

// True in krvnmain.
bool IsLine5Program();
void SetLine5Program(bool bLine5);

// The user-info file's attribute of the login type ("iLoginType" in krvnmain).
const char* LoginTypeAttribute();

// The markets whose price panel asks the general figures of its merchandise by index in
// krvnmain (0, 1000, 30000, 30001, 30002).
bool IsGeneralByIndexMarket(int iMarketId);
