-- Résultats de l'épreuve par catégorie et par sexe, dessinés dans une
-- fenêtre d'état : le total des deux manches des concurrents classés, du
-- meilleur au dernier de chaque groupe. L'entrée "print" rend la fenêtre.

local colonnes = {
  { titre = "Rang", x = 150, largeur = 110 },
  { titre = "Dossard", x = 270, largeur = 170 },
  { titre = "Nom", x = 450, largeur = 340 },
  { titre = "Prénom", x = 800, largeur = 260 },
  { titre = "Club", x = 1070, largeur = 500 },
  { titre = "Total", x = 1700, largeur = 250 },
}
local haut, bas, interligne = 150, 2800, 45

local function ligne(w, y, valeurs)
  for i, c in ipairs(colonnes) do
    rdi.Text(w, valeurs[i], c.largeur, 40, c.x, y, rdi.CURSOR_NULL)
  end
end

local function entete(w, y)
  rdi.SetFontBold(w, 1)
  local titres = {}
  for i, c in ipairs(colonnes) do titres[i] = c.titre end
  ligne(w, y, titres)
  rdi.SetFontBold(w, 0)
  rdi.Line(w, 150, y + 42, 1950, y + 42)
  return y + interligne + 5
end

function report.print(texte, document)
  sql.Load("Select Nom, Station From Evenement Where Code = 1", "Evenement_Modele")
  sql.Load([[Select r.Categ, r.Sexe, r.Dossard, r.Nom, r.Prenom, r.Club,
      m1.Tps_chrono + m2.Tps_chrono As Total
    From Resultat r
    Join Resultat_Manche m1 On m1.Code_evenement = r.Code_evenement And m1.Code_coureur = r.Code_coureur And m1.Code_manche = 1
    Join Resultat_Manche m2 On m2.Code_evenement = r.Code_evenement And m2.Code_coureur = r.Code_coureur And m2.Code_manche = 2
    Where r.Code_evenement = 1 And m1.Tps_chrono > 0 And m2.Tps_chrono > 0
    Order By r.Categ, r.Sexe, Total, r.Dossard]], "Classement")

  local w = rdi.Open("Résultats par catégorie", rdi.PREVIEW_CAPTION + rdi.PREVIEW_TOOLBAR)
  rdi.SetFontName(w, "Arial")
  rdi.SetFontSize(w, 16)
  rdi.SetFontBold(w, 1)
  rdi.Text(w, "Résultats par catégorie", 1800, 80, 150, haut)
  rdi.SetFontSize(w, 11)
  rdi.SetFontBold(w, 0)
  rdi.Text(w, sql.GetCell("Evenement_Modele", "Nom", 0) .. " - " .. sql.GetCell("Evenement_Modele", "Station", 0),
           1800, 60, 150, haut + 90)
  rdi.SetFontSize(w, 9)

  local y = haut + 180
  local groupe, rang = nil, 0
  for r = 0, sql.GetNbRows("Classement") - 1 do
    local categ = sql.GetCell("Classement", "Categ", r) .. " " .. sql.GetCell("Classement", "Sexe", r)
    if y > bas then
      rdi.PageBreak(w)
      y = entete(w, haut)
    end
    if categ ~= groupe then
      groupe, rang = categ, 0
      y = y + 20
      rdi.SetFontBold(w, 1)
      rdi.Text(w, "Catégorie " .. categ, 1800, 40, 150, y)
      rdi.SetFontBold(w, 0)
      y = entete(w, y + interligne)
    end
    rang = rang + 1
    ligne(w, y, {
      tostring(rang),
      sql.GetCell("Classement", "Dossard", r),
      sql.GetCell("Classement", "Nom", r),
      sql.GetCell("Classement", "Prenom", r),
      sql.GetCell("Classement", "Club", r),
      rdi.ChronoTime(sql.GetCellInt("Classement", "Total", r), "%2m:%2s.%2f"),
    })
    y = y + interligne
  end
  msg.AddLineOk(sql.GetNbRows("Classement") .. " concurrents classés")
  return w
end
