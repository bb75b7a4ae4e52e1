#pragma once

namespace tarvo {

class MarcRecord;

// The two families of bibliographic formats the import reads: UNIMARC with its
// Chinese profile CNMARC (title in 200, publication in 210), and MARC 21 (title in
// 245, publication in 260 or 264). The same ISO 2709 structure carries both.
enum class MarcFormat { Unimarc, Marc21 };

// The format of one record: by its title and description fields, and where they do
// not settle it by the leader (MARC 21 ends it with "4500").
MarcFormat marcFormatOf(const MarcRecord &record);

} // namespace tarvo
