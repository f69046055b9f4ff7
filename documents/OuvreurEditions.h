// The forerunner lists printed: the table that the forerunner computation
// of an edition's mode ("Ouvreur_Challenge") left, as a list on the print
// document with the columns of that mode.
#pragma once

#include "platform/CString.h"

class CReportPreviewDialog;
class CSqlTableChrono;

// Answers the number of lines printed.
int PrintOuvreurEdition(CReportPreviewDialog* doc, const CSqlTableChrono& table, const CString& mode,
                        bool orderByCode);
