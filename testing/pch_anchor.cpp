// The one file of the targets that make the shared precompiled headers
// (cmake/ZarmetiHelpers.cmake, zarmeti_precompile): it only has to compile.
int main()
{
    return 0;
}
