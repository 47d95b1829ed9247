// The format string that sets up header texts, column widths and alignments in one
// go, and AutoSetup. Parsing the string is still to come: for now it is stored.

#include "grid/tabulon.h"

void tabulon::setFormatString(const QString& v)
{
    m_formatString = v;
    RemoveAllLookups();
    Refresh();
    notifyChanged("FormatString");
}

void tabulon::AutoSetup(qint32 NRows, qint32 NCols, bool vRowHeader, bool vColHeader,
                        const QString& vFormatString)
{
    setRows(NRows);
    setCols(NCols);
    setRowHeader(vRowHeader);
    setColHeader(vColHeader);
    setFormatString(vFormatString);
}
