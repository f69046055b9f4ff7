-- Tirage K.L.E. : les concurrents sans dossard après le plus haut dossard, par points
local code = sql.GetCellInt('Evenement', 'Code', 0)
sql.Load('Select Code_coureur, Dossard From Resultat Where Code_evenement = ' .. code ..
         ' Order By Point, Code_coureur', 'TirageKle')
local n = sql.GetNbRows('TirageKle')
local haut = 0
for r = 0, n - 1 do
  local d = sql.GetCellInt('TirageKle', 'Dossard', r)
  if d > haut then haut = d end
end
-- Every bib in one statement.
local cases, codes = '', ''
for r = 0, n - 1 do
  if sql.GetCellInt('TirageKle', 'Dossard', r) <= 0 then
    haut = haut + 1
    local c = "'" .. (string.gsub(sql.GetCell('TirageKle', 'Code_coureur', r), "'", "''")) .. "'"
    cases = cases .. ' When ' .. c .. ' Then ' .. haut
    codes = codes .. (codes == '' and '' or ', ') .. c
  end
end
if codes ~= '' then
  sql.Execute('Update Resultat Set Dossard = Case Code_coureur' .. cases .. ' End Where Code_evenement = ' ..
              code .. ' And Code_coureur In (' .. codes .. ')')
end
sql.RemoveTable('TirageKle')
