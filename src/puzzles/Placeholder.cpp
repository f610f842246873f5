// puzzles subsystem: sources land here.
namespace Kite {}
